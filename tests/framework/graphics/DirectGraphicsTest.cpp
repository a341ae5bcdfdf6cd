/*
 * Draws through a DirectGraphics context onto a fault-injecting device and checks the result as
 * back buffer pixels, logged device calls or recorded message boxes. Sprites are drawn between
 * startSprite and endSprite, drawQuad needs no such batch, and queued draws wait for a flush. The
 * context and the texture keep settings such as centred, flipHorizontal and alpha from one draw to
 * the next, so the table-driven tests set what they depend on for each case. The shared 64x32
 * picture encodes each texel's position in its colour, which lets a test say which texel landed
 * where.
 */
#include "framework/graphics/DirectGraphics.h"

#include "foundation/excp/Exception.h"
#include "framework/graphics/ImageSurface.h"
#include "framework/graphics/SpriteNotBeginException.h"
#include "framework/graphics/Texture.h"
#include "platform/graphics/FaultInjectingDevice.h"
#include "tests/framework/graphics/GraphicsFixtures.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

namespace llib::dxt {
namespace {

using material::Texture;
using platform::gfx::DeviceOp;
using platform::gfx::Rect;
using testsupport::changedArea;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kGrey = 0xFF808080u;

// Texel (x, y) of the 64x32 picture is never black and tells where it came from.
std::uint32_t coordinate(int x, int y) {
    // x goes into red and y into green, while the fixed 0x80 in blue keeps texel (0, 0) apart from
    // the black background. Texel (63, 0) is 0xFF3F0080 and (0, 10) is 0xFF000A80.
    return 0xFF000080u | std::uint32_t(x) << 16 | std::uint32_t(y) << 8;
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                pixels.push_back(coordinate(x, y));
        ASSERT_TRUE(picture.createFromPixels(&device, 64, 32, pixels.data()));
        clear(kBlack);
        // The box list is shared between tests, and the context member was already constructed
        // before SetUp ran. Emptying it here means a test counts only the boxes it causes itself.
        testsupport::boxes().clear();
    }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
    // calling test goes on.
    void clear(std::uint32_t colour) { ASSERT_TRUE(device.clear(colour)); }
    const platform::gfx::Surface& frame() const { return device.backBuffer(); }
    std::uint32_t at(int x, int y) const { return frame().pixel(x, y); }

    // The order matters: the context takes the device's address while it is constructed, and
    // members are destroyed in reverse, so the device outlives the context and the picture.
    platform::gfx::FaultInjectingDevice device;
    DirectGraphics graphics{&device};
    Texture picture;
};

// Right and bottom are exclusive: the 64x32 picture drawn at (100, 50) covers {100, 50, 164, 82}.
// The edges are compared one by one so that a failure names the edge as well as the case.
void expectArea(const Rect& got, const Rect& want, const char* name) {
    EXPECT_EQ(got.left, want.left) << name;
    EXPECT_EQ(got.top, want.top) << name;
    EXPECT_EQ(got.right, want.right) << name;
    EXPECT_EQ(got.bottom, want.bottom) << name;
}

TEST_F(Drawing, SpriteGeometry) {
    // Centring takes the scaled pivot off the position: 100 - 32 = 68 at scale 1, 100 - 2 x 32 =
    // 36 at scale 2. The flipped sprite at scale 2 has its right edge at 100 + 64 = 164 and
    // reaches 128 pixels left of it, to 36. At 90 degrees the sprite turns about (100, 100), so
    // its width of 64 runs upwards to y 36 and its height of 32 runs right to x 132.
    const struct {
        const char* name;
        bool flip;
        bool centred;
        float scale;
        int angle;
        int y;
        Rect area;
    } cases[] = {
        {"plain", false, false, 1, 0, 50, {100, 50, 164, 82}},
        {"flipped", true, false, 1, 0, 50, {100, 50, 164, 82}},
        {"centred", false, true, 1, 0, 50, {68, 34, 132, 66}},
        {"centred at scale 2", false, true, 2, 0, 50, {36, 18, 164, 82}},
        // The flip adds the unscaled width, so this one is not anchored at x.
        {"flipped at scale 2", true, false, 2, 0, 50, {36, 50, 164, 114}},
        // A positive angle turns a sprite counter-clockwise.
        {"angle 90", false, false, 1, 90, 100, {100, 36, 132, 100}},
    };
    for (const auto& c : cases) {
        // changedArea compares against black, so pixels left by the previous case would widen the
        // rectangle.
        clear(kBlack);
        picture.flipHorizontal = c.flip;
        graphics.centred = c.centred;
        graphics.startSprite();
        // The pivot (32, 16) is the middle of the picture and is passed in every case. The plain
        // sprite still starts at x 100, so the pivot shifts the sprite only when centred is set.
        graphics.drawSprite(&picture, c.angle, 100, c.y, c.scale, c.scale, 32, 16, 0xFFFFFFFFu);
        graphics.endSprite();
        expectArea(changedArea(frame(), kBlack), c.area, c.name);
    }
}

TEST_F(Drawing, FlippedSpriteIsMirrored) {
    picture.flipHorizontal = true;
    graphics.startSprite();
    graphics.drawSprite(&picture, 0, 100, 50, 1, 1, 0, 0, 0xFFFFFFFFu);
    graphics.endSprite();
    // Mirroring reverses the columns within the same area: screen column 100 + i shows texel
    // column 63 - i, while the rows keep their order, so y 60 shows row 10.
    EXPECT_EQ(at(100, 50), coordinate(63, 0));
    EXPECT_EQ(at(163, 60), coordinate(0, 10));
}

TEST_F(Drawing, QuadTurnsClockwise) {
    graphics.drawQuad(&picture, DirectGraphics::BLEND_ALPHA_POINT, 100, 50, 1, 1, 90);
    // A quad turns the opposite way to a sprite: about (100, 50), its width of 64 runs down to y
    // 114 and its height of 32 runs left to x 68.
    expectArea(changedArea(frame(), kBlack), {68, 50, 100, 114}, "quad 90");
    // Texel (i, j) of the unturned quad lands at (99 - j, 50 + i).
    EXPECT_EQ(at(99, 50), coordinate(0, 0));
    EXPECT_EQ(at(99, 70), coordinate(20, 0));
}

TEST_F(Drawing, EquivalentAnglesDrawTheSamePixels) {
    // Returns the pixels around the anchor (300, 300). The window reaches about 100 pixels each
    // way, more than the picture's diagonal of about 72, so no part of a turned picture falls
    // outside it.
    auto drawAt = [&](int angle, bool quad) {
        clear(kBlack);
        graphics.centred = true;
        if (quad) {
            graphics.drawQuad(&picture, DirectGraphics::BLEND_ALPHA, 300, 300, 1, 1, angle);
        } else {
            graphics.startSprite();
            graphics.drawRotatedSprite(&picture, angle, 300, 300);
            graphics.endSprite();
        }
        std::vector<std::uint32_t> copy;
        for (int y = 200; y < 400; ++y)
            for (int x = 200; x < 400; ++x)
                copy.push_back(at(x, y));
        return copy;
    };
    for (bool quad : {false, true}) {
        const auto reference = drawAt(30, quad);
        // 390 - 360 and -330 + 360 are both 30. The comparison with angle 0 further down proves
        // that the angle has an effect at all; without it, a draw that ignored the angle would
        // pass.
        EXPECT_EQ(drawAt(390, quad), reference) << quad;
        EXPECT_EQ(drawAt(-330, quad), reference) << quad;
        EXPECT_NE(drawAt(0, quad), reference) << quad;
    }
}

// An unturned sprite maps its cell 1:1 onto whole pixels, so it must take the
// rasteriser's row-copy path, whichever way the context is asked to draw it.
TEST_F(Drawing, UnturnedSpritesTakeTheOneToOnePath) {
    using platform::gfx::RasterPath;
    const struct {
        const char* name;
        int angle;
        bool flip;
        bool centred;
    } cases[] = {
        {"angle 0", 0, false, false},      {"angle 360", 360, false, false},
        {"angle -360", -360, false, true}, {"angle 720", 720, false, true},
        {"flipped", 0, true, false},       {"flipped and centred", 360, true, true},
    };
    for (const auto& c : cases) {
        picture.flipHorizontal = c.flip;
        graphics.centred = c.centred;
        // The device's counters keep running over the loop, so each case compares differences from
        // the values taken here.
        const auto before = device.rasterPathCount(RasterPath::OneToOne);
        const auto slowBefore = device.rasterPathCount(RasterPath::Tabulated) +
                                device.rasterPathCount(RasterPath::PerPixel);
        graphics.startSprite();
        graphics.drawSprite(&picture, c.angle, 100, 100, 1, 1, 32, 16, 0xFFFFFFFFu);
        graphics.endSprite();
        // The queued sprite takes flip and centring from the texture and the context, where
        // drawSprite is also given an explicit pivot and scale. Both must be one-to-one, which is
        // why the count grows by 2.
        graphics.queueSprite(&picture, 300, 300);
        graphics.flushSprites();
        EXPECT_EQ(device.rasterPathCount(RasterPath::OneToOne) - before, 2u) << c.name;
        EXPECT_EQ(device.rasterPathCount(RasterPath::Tabulated) +
                      device.rasterPathCount(RasterPath::PerPixel) - slowBefore,
                  0u)
            << c.name;
    }
    // A real turn keeps its rotation and leaves the one-to-one path.
    const auto before = device.rasterPathCount(RasterPath::OneToOne);
    graphics.startSprite();
    graphics.drawRotatedSprite(&picture, 30, 300, 300);
    graphics.endSprite();
    EXPECT_EQ(device.rasterPathCount(RasterPath::OneToOne), before);
    // This count is absolute, not a difference, so it also shows that no draw in the loop above
    // took the Turned path.
    EXPECT_EQ(device.rasterPathCount(RasterPath::Turned), 1u);
}

TEST_F(Drawing, TextureAlphaReplacesTheColoursAlpha) {
    Texture white;
    ASSERT_TRUE(white.createColorTexture(&device, 4, 4, 0xFFFFFFFFu));
    // A texture alpha of 255 leaves the colour's own alpha 0x80 in force. With 128 the texture's
    // alpha takes the place of the colour's 0x40: multiplying the two would give about 32, but the
    // expected red 0xC0 needs 128.
    const struct {
        int alpha;
        std::uint32_t colour;
        std::uint32_t expected;
    } cases[] = {
        // over grey: round((255 x 128 + 128 x 127) / 255) = 192; round(128 x 127 / 255) = 64
        {128, 0xFFFFFFFFu, 0xFFC0C0C0u},
        {255, 0x80FFFFFFu, 0xFFC0C0C0u},
        {128, 0x40FF0000u, 0xFFC04040u},
        {255, 0xFFFF0000u, 0xFFFF0000u},
    };
    for (const auto& c : cases) {
        clear(kGrey);
        white.alpha = c.alpha;
        graphics.startSprite();
        graphics.drawSprite(&white, 0, 10, 10, 1, 1, 0, 0, c.colour);
        graphics.endSprite();
        EXPECT_EQ(at(11, 11), c.expected) << c.alpha << " " << std::hex << c.colour;
    }
}

TEST_F(Drawing, QuadBlendModes) {
    // For subtract, the destination is first scaled by the inverse of the texel's colour, 255 - 64
    // = 191, before the texel times alpha is taken off. Saturation clamps 0x80 + 0xC0 = 0x140 to
    // 0xFF. Mode 0 copies the texel's colour even though its alpha is 0, and the back buffer pixel
    // still reads as opaque.
    const struct {
        const char* name;
        std::int32_t mode;
        std::uint32_t texel;
        int alpha;
        std::uint32_t destination;
        std::uint32_t expected;
    } cases[] = {
        // Add ignores the texel's alpha: 0x80 + round(0x40 x 128 / 255) = 0xA0.
        {"add", DirectGraphics::BLEND_ADD, 0x00404040u, 128, kGrey, 0xFFA0A0A0u},
        {"add saturates", DirectGraphics::BLEND_ADD, 0xFFC0C0C0u, 255, kGrey, 0xFFFFFFFFu},
        // round(200 x 191 / 255) - round(64 x 128 / 255) = 150 - 32 = 118.
        {"subtract", DirectGraphics::BLEND_SUBTRACT, 0x00404040u, 128, 0xFFC8C8C8u, 0xFF767676u},
        {"alpha", DirectGraphics::BLEND_ALPHA, 0x80FF0000u, 255, kGrey, 0xFFC04040u},
        {"alpha from the texture alpha too", DirectGraphics::BLEND_ALPHA_POINT, 0xFFFF0000u, 128,
         kGrey, 0xFFC04040u},
        {"no blending", 0, 0x00123456u, 255, kGrey, 0xFF123456u},
    };
    for (const auto& c : cases) {
        clear(c.destination);
        Texture t;
        ASSERT_TRUE(t.createColorTexture(&device, 8, 8, c.texel));
        t.alpha = c.alpha;
        graphics.drawQuad(&t, c.mode, 20, 20, 1, 1, 0);
        EXPECT_EQ(at(24, 24), c.expected) << c.name;
        // The 8x8 quad covers 20 to 27 both ways, so (19, 19) is just outside its corner and must
        // keep the destination colour.
        EXPECT_EQ(at(19, 19), c.destination) << c.name;
    }
}

TEST_F(Drawing, QuadOfAlphaZeroDrawsAndQueuesNothing) {
    picture.alpha = 0;
    graphics.drawQuad(&picture, DirectGraphics::BLEND_ADD, 10, 10, 1, 1, 0);
    graphics.queueQuad(&picture, 10, 10);
    // The queue is inspected directly because a queued quad reaches the device only at a flush:
    // the empty call log below could not show that nothing was queued.
    EXPECT_TRUE(graphics.quadQueue.empty());
    EXPECT_TRUE(device.calls(DeviceOp::DrawQuad).empty());
}

TEST_F(Drawing, QueuedSpritesShowTheFrameAtTheFlush) {
    Texture sheet;
    std::vector<std::uint32_t> pixels;
    // Each 64x32 cell is filled with its frame number plus one, so even frame 0 differs from the
    // black background.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            pixels.push_back(0xFF000000u | std::uint32_t(y / 32 * 4 + x / 64 + 1));
    ASSERT_TRUE(sheet.createFromPixels(&device, 256, 64, pixels.data()));
    sheet.cellWidth = 64, sheet.cellHeight = 32, sheet.columns = 4, sheet.rows = 2,
    sheet.frameCount = 8;
    // A record keeps the alpha, flip and centring of the moment it was queued, but the frame is
    // read from the texture at the flush. The steps lead through frames 1 and 2 to 5, so both
    // sprites show frame 5.
    sheet.step(1);
    sheet.alpha = 200;
    graphics.centred = true;
    graphics.queueSprite(&sheet, 100, 100);
    sheet.step(1);
    sheet.alpha = 255;
    sheet.flipHorizontal = true;
    graphics.centred = false;
    graphics.queueSprite(&sheet, 300, 100);
    sheet.step(3); // frame 5
    // These values belong to neither record. A flush that used them would draw at alpha 10, where
    // round(6 x 10 / 255) is 0.
    sheet.alpha = 10;
    graphics.centred = true;
    graphics.flushSprites();
    EXPECT_TRUE(graphics.spriteQueue.empty());
    EXPECT_FALSE(graphics.spriteBegun);
    // Frame 5 holds the value 6; the first record drew at alpha 200.
    EXPECT_EQ(at(100, 100) & 0xFF, 5u); // round(6 x 200 / 255) = 5
    EXPECT_EQ(at(310, 110), 0xFF000006u);
    // The last record's state stays behind.
    EXPECT_EQ(sheet.alpha, 255);
    EXPECT_TRUE(sheet.flipHorizontal);
    EXPECT_FALSE(graphics.centred);
}

TEST_F(Drawing, QueuedQuadsDrawInOrderOrAreDropped) {
    graphics.queueQuad(&picture, 0, 10, 10, 1.0f, DirectGraphics::BLEND_ALPHA);
    graphics.queueQuad(&picture, 50, 50);
    // The log is cleared after queueing, so it holds only what flushQuads(true) does: it empties
    // the queue without a single device call.
    device.clearLog();
    graphics.flushQuads(true);
    EXPECT_TRUE(graphics.quadQueue.empty());
    EXPECT_TRUE(device.calls().empty());
    graphics.queueQuad(&picture, 0, 10, 10, 1.0f, DirectGraphics::BLEND_ALPHA);
    graphics.flushQuads(false);
    EXPECT_EQ(at(10, 10), coordinate(0, 0));
    // One call in total shows that the two quads dropped earlier did not come back with this
    // flush.
    EXPECT_EQ(device.calls(DeviceOp::DrawQuad).size(), 1u);
}

TEST_F(Drawing, DrawingOutsideABatchOrWithoutATextureRaises) {
    try {
        graphics.drawSprite(&picture, 0, 0);
        // Reached only if drawSprite returns normally; the try block is used instead of
        // EXPECT_THROW because the message is checked as well.
        ADD_FAILURE() << "no exception";
    } catch (const material::SpriteNotBeginException& e) {
        EXPECT_EQ(
            e.getMessage(),
            LString(
                u"SpriteNotBeginException::Spriteが作成、またはBegin()呼び出しがされていません。"));
    }
    // With the batch open, the null texture is the only thing left to object to.
    graphics.startSprite();
    EXPECT_THROW(graphics.drawSprite(nullptr, 0, 0), excp::NullPointerException);
    graphics.endSprite();
    EXPECT_THROW(graphics.drawQuad(nullptr, DirectGraphics::BLEND_ADD, 0, 0, 1, 1, 0),
                 excp::NullPointerException);
}

TEST_F(Drawing, SpriteCreationFailureShowsItsBoxAndLeavesNoBatch) {
    device.failNext(DeviceOp::CreateSprite);
    // The failed creation is not thrown: it is shown in a message box and spriteBegun stays false,
    // so the next drawSprite raises the same exception as a draw outside a batch.
    graphics.startSprite();
    EXPECT_FALSE(graphics.spriteBegun);
    const auto boxes = testsupport::boxes().records();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"DirectGraphics::startSprite()");
    EXPECT_EQ(boxes[0].text, u"スプライト作成失敗。");
    EXPECT_THROW(graphics.drawSprite(&picture, 0, 0), material::SpriteNotBeginException);
}

TEST_F(Drawing, ContextWithoutBackBufferReportsAndGoesOn) {
    // Two failures are armed because construction asks for the back buffer twice, and each failed
    // request shows its own box. The context is still constructed, with an owner size of 0.
    device.failNext(DeviceOp::GetBackBuffer, 2);
    DirectGraphics broken(&device);
    const auto boxes = testsupport::boxes().records();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, u"DirectGraphics.DirectGraphics()");
    EXPECT_EQ(boxes[0].text, u"バックバッファ取得失敗。");
    EXPECT_EQ(boxes[1].caption, u"エラー");
    EXPECT_EQ(boxes[1].text, u"バックバッファの取得失敗…(DirectGraphics::setOwnerSize)");
    EXPECT_EQ(broken.ownerWidth, 0);
    // The fixture's context was built before the failures were armed and holds the real size.
    EXPECT_EQ(graphics.ownerWidth, 800);
    EXPECT_EQ(graphics.ownerHeight, 600);
}

TEST_F(Drawing, BlitCopiesOpaquelyOrNotAtAll) {
    clear(0xFFFF0000u);
    material::ImageSurface surface;
    surface.surface = device.createImageSurface(800, 600);
    surface.width = 800, surface.height = 600;
    // The fill has alpha 0, yet the blit must leave opaque pixels: 0x00123456 arrives as
    // 0xFF123456.
    surface.surface->fill(0x00123456u);
    graphics.blitSurface(surface);
    EXPECT_EQ(at(0, 0), 0xFF123456u);
    EXPECT_EQ(at(799, 599), 0xFF123456u);
    clear(0xFFFF0000u);
    material::ImageSurface big;
    // One column wider than the 800x600 back buffer is enough for the whole blit to be left out;
    // nothing is cut to fit.
    big.surface = device.createImageSurface(801, 600);
    big.width = 801, big.height = 600;
    graphics.blitSurface(big);
    EXPECT_EQ(at(0, 0), 0xFFFF0000u);
    // The band is 10 rows high and lands at the top of the back buffer, so row 9 is copied and row
    // 10 keeps the red.
    graphics.blitSurfaceBand(surface, 100, 10, 800);
    EXPECT_EQ(at(0, 9), 0xFF123456u);
    EXPECT_EQ(at(0, 10), 0xFFFF0000u);
}

} // namespace
} // namespace llib::dxt
