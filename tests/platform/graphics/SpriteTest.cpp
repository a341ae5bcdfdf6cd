/*
 * Draws cells of a small texture through a Sprite into a software device's back buffer and checks
 * which pixels change and which texels they show. The fixture clears the target and leaves the
 * sprite begun, so most tests draw at once and read the back buffer directly. Expected areas come
 * from a table of transforms, while single pixels are compared with the texels they should come
 * from. The last test runs one list of draws through two devices, one with the direct cell path
 * and one without, and compares their whole targets.
 */
#include "platform/graphics/Sprite.h"

#include "platform/graphics/SoftwareDevice.h"
#include "tests/platform/graphics/SurfaceProbe.h"

#include <gtest/gtest.h>
#include <numbers>

namespace platform::gfx {
namespace {

using test::changedArea;
using test::fillCoordinates;

// What the target must read back as after clear(0), since drawn() takes pixels of another value as
// drawn. Texel (0, 0) of the coordinate texture has this very value and would go unseen; the cell
// at x = 64 has red of at least 64 throughout.
constexpr std::uint32_t kBlack = 0xFF000000u;

// The device is declared first and so destroyed last, after the texture and the sprite it created.
struct SpriteFixture : ::testing::Test {
    SoftwareDevice device;
    std::unique_ptr<Surface> texture = device.createTexture(128, 32);
    std::unique_ptr<Sprite> sprite = device.createSprite();
    void SetUp() override {
        fillCoordinates(*texture);
        ASSERT_TRUE(device.clear(0));
        sprite->begin();
    }
    Rect drawn() const { return changedArea(device.backBuffer(), kBlack); }
};

struct TransformCase {
    const char* name;
    Vec2 scaling;
    // Pivot of the rotation, measured from the translated corner. Without a turn it moves nothing:
    // 36 + 64 * 2 = 164 is the right edge even with a centre of (64, 32).
    Vec2 centre;
    float degrees;
    Vec2 translation;
    // Right and bottom are exclusive: a 64 wide cell at 100 ends at 164.
    Rect area;
};

// The 64x32 cell at texels (64, 0) of the sheet.
const TransformCase kTransforms[] = {
    {"plain", {1, 1}, {0, 0}, 0, {100, 50}, {100, 50, 164, 82}},
    {"mirrored by negative scale", {-1, 1}, {0, 0}, 0, {164, 50}, {100, 50, 164, 82}},
    {"scaled about the local origin", {2, 2}, {0, 0}, 0, {100, 50}, {100, 50, 228, 114}},
    {"centre in scaled units", {2, 2}, {64, 32}, 0, {36, 18}, {36, 18, 164, 82}},
    // (64, 0) -> (0, 64), (0, 32) -> (-32, 0): a quarter turn clockwise.
    {"quarter turn", {1, 1}, {0, 0}, 90, {100, 50}, {68, 50, 100, 114}},
    // The same turn about the cell's centre.
    {"quarter turn about centre", {1, 1}, {32, 16}, 90, {68, 34}, {84, 18, 116, 82}},
};

TEST_F(SpriteFixture, TransformPlacesTheCell) {
    for (const TransformCase& c : kTransforms) {
        // Without a fresh clear, the pixels of the case before would widen the area measured for
        // this one.
        ASSERT_TRUE(device.clear(0));
        const float radians = c.degrees * std::numbers::pi_v<float> / 180.0f;
        sprite->draw(*texture, {64, 0, 128, 32}, c.scaling, c.centre, radians, c.translation,
                     0xFFFFFFFFu);
        const Rect r = drawn();
        EXPECT_EQ(r.left, c.area.left) << c.name;
        EXPECT_EQ(r.top, c.area.top) << c.name;
        EXPECT_EQ(r.right, c.area.right) << c.name;
        EXPECT_EQ(r.bottom, c.area.bottom) << c.name;
    }
}

TEST_F(SpriteFixture, DrawsTheSourceRectangleOnly) {
    sprite->draw(*texture, {64, 0, 128, 32}, {1, 1}, {0, 0}, 0, {100, 50}, 0xFFFFFFFFu);
    EXPECT_EQ(device.backBuffer().pixel(100, 50), texture->pixel(64, 0));
    EXPECT_EQ(device.backBuffer().pixel(163, 81), texture->pixel(127, 31));
}

TEST_F(SpriteFixture, NegativeScaleMirrors) {
    // The cell extends left from x = 164, so its first column lands on 163 and its last, 63
    // further on, on 100.
    sprite->draw(*texture, {64, 0, 128, 32}, {-1, 1}, {0, 0}, 0, {164, 50}, 0xFFFFFFFFu);
    EXPECT_EQ(device.backBuffer().pixel(163, 50), texture->pixel(64, 0));
    EXPECT_EQ(device.backBuffer().pixel(100, 50), texture->pixel(127, 0));
}

TEST_F(SpriteFixture, QuarterTurnMapsTexelsClockwise) {
    sprite->draw(*texture, {64, 0, 128, 32}, {1, 1}, {0, 0}, std::numbers::pi_v<float> / 2,
                 {100, 50}, 0xFFFFFFFFu);
    // Texel (64 + i, j) lands at (99 - j, 50 + i).
    EXPECT_EQ(device.backBuffer().pixel(99, 50), texture->pixel(64, 0));
    EXPECT_EQ(device.backBuffer().pixel(99, 60), texture->pixel(74, 0));
    EXPECT_EQ(device.backBuffer().pixel(89, 50), texture->pixel(64, 10));
}

TEST_F(SpriteFixture, ColourModulatesRgbAndAlpha) {
    Surface& bb = *device.getBackBuffer();
    bb.fill(0xFF808080u);
    texture->fill(0xFFFFFFFFu);
    // White texels leave just the colour, at alpha 128/255 over grey 128: red is 255 * 0.502 + 128
    // * 0.498, about 192 (0xC0), and green and blue are 128 * 0.498, about 64 (0x40).
    sprite->draw(*texture, {0, 0, 4, 4}, {1, 1}, {0, 0}, 0, {0, 0}, 0x80FF0000u);
    EXPECT_EQ(bb.pixel(0, 0), 0xFFC04040u);
}

TEST_F(SpriteFixture, DrawsOutsideBeginAndEndAreIgnored) {
    // Closes the begin() of SetUp, which would otherwise let the draw through.
    sprite->end();
    sprite->draw(*texture, {0, 0, 64, 32}, {1, 1}, {0, 0}, 0, {0, 0}, 0xFFFFFFFFu);
    EXPECT_TRUE(test::sameRect(drawn(), {}));
}


// A device that takes every draw the plain way, through drawQuad: the
// sprite's shortcut for unturned cells must land the very same pixels.
class QuadsOnly final : public SoftwareDevice {
public:
    void drawCell(const Surface& texture, const Rect& source, Point at,
                  std::uint32_t colour) override {
        // The qualified name bypasses virtual dispatch, so the base version runs instead of
        // SoftwareDevice's own.
        Device::drawCell(texture, source, at, colour);
    }
};

TEST(SpriteCells, TheShortcutLandsWhatTheQuadWould) {
    SoftwareDevice fast;
    QuadsOnly plain;
    Surface texture(128, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Where x + y is a multiple of 3 the texel is half transparent, which exercises
            // blending; the others are opaque and carry x in red and y in blue, so a shifted
            // lookup shows.
            texture.setPixel(x, y, (x * 7 + y * 13) % 3 == 0 ? 0x80402010u : 0xFF000000u | (x << 16) | y);
        }
    }
    const struct {
        Rect source;
        Vec2 scaling, centre;
        float rotation;
        Vec2 at;
        std::uint32_t colour;
    } cases[] = {
        {{0, 0, 32, 32}, {1, 1}, {16, 16}, 0, {10, 20}, 0xFFFFFFFFu},
        {{32, 0, 64, 32}, {1, 1}, {16.5f, 3.25f}, 0, {-7, 590}, 0x80FF8040u},
        {{0, 0, 128, 32}, {1, 1}, {0, 0}, 0, {700, -10}, 0xFFFFFFFFu},
        {{5, 3, 9, 4}, {1, 1}, {0, 0}, 0, {0.5f, 3}, 0xFFFFFFFFu},   // off the pixel grid
        {{0, 0, 32, 32}, {-1, 1}, {16, 16}, 0, {100, 100}, 0xFFFFFFFFu}, // mirrored
        {{0, 0, 32, 32}, {1, 1}, {16, 16}, 0.5f, {200, 100}, 0xFFFFFFFFu}, // turned
        {{-4, 0, 8, 8}, {1, 1}, {0, 0}, 0, {300, 300}, 0xFFFFFFFFu},  // past the texture
        {{120, 0, 140, 40}, {1, 1}, {0, 0}, 0, {320, 300}, 0xFFFFFFFFu},
        {{8, 8, 8, 16}, {1, 1}, {0, 0}, 0, {340, 300}, 0xFFFFFFFFu},  // empty
        {{0, 0, 32, 32}, {1, 1}, {0.3f, 0.7f}, 0, {400, 400}, 0xFFFFFFFFu}, // centre off the grid
        {{0, 0, 32, 32}, {1, 1}, {1.0e9f, 0}, 0, {450, 400}, 0xFFFFFFFFu}, // corners rounded away
        {{0, 0, 32, 32}, {1, 1}, {0, 0}, 0, {2.0e7f, 400}, 0xFFFFFFFFu},   // far off the target
    };
    // The cast gives both list entries one type, which the loop needs; drawCell still reaches the
    // QuadsOnly override because it is virtual.
    for (SoftwareDevice* device : {&fast, static_cast<SoftwareDevice*>(&plain)}) {
        ASSERT_TRUE(device->clear(0xFF203040u));
        auto sprite = device->createSprite();
        sprite->begin();
        for (const auto& c : cases) {
            sprite->draw(texture, c.source, c.scaling, c.centre, c.rotation, c.at, c.colour);
        }
        sprite->end();
    }
    for (int y = 0; y < kBackBufferHeight; ++y) {
        for (int x = 0; x < kBackBufferWidth; ++x) {
            ASSERT_EQ(fast.backBuffer().pixel(x, y), plain.backBuffer().pixel(x, y))
                << "at (" << x << ", " << y << ")";
        }
    }
    // Equal pixels are not enough: the shortcut must also add to the OneToOne count as often as
    // the quads do.
    EXPECT_EQ(fast.rasterPathCount(RasterPath::OneToOne), plain.rasterPathCount(RasterPath::OneToOne));
}

} // namespace
} // namespace platform::gfx
