/*
 * Drives textures through creation, frame stepping, vertex filling and release, then through the
 * holder that keeps its own frame, alpha and flip values and writes them to the texture in
 * prepare. Grid tests create the texture first and overwrite its cell fields afterwards, because
 * creation fills some of those fields itself. step chooses the cell that getSourceRect and setUV
 * read, so it has to come before either. Device calls go to a fault-injecting device, which can
 * also pad texture rows or fail a chosen operation.
 */
#include "framework/graphics/Texture.h"

#include "foundation/excp/Exception.h"
#include "framework/graphics/TextureHolder.h"
#include "platform/graphics/FaultInjectingDevice.h"

#include <gtest/gtest.h>

namespace llib::dxt::material {
namespace {

using platform::gfx::DeviceOp;
using platform::gfx::FaultInjectingDevice;

// A 256x64 texture cut into 4x2 cells of 64x32, 8 frames.
void makeGrid(Texture& t, FaultInjectingDevice& device) {
    // A failed ASSERT leaves only this helper and needs a void function, so the texture comes back
    // through the reference.
    ASSERT_TRUE(t.createColorTexture(&device, 256, 64, 0xFFFFFFFFu));
    t.cellWidth = 64;
    t.cellHeight = 32;
    t.columns = 4;
    t.rows = 2;
    t.frameCount = 8;
}

TEST(Texture, FreshTextureAlwaysWrapsAndIsWhole) {
    Texture t;
    t.width = 40;
    t.height = 30;
    // Without a grid there is no second frame, so even a step of 0 counts as a wrap.
    EXPECT_TRUE(t.step(1));
    EXPECT_TRUE(t.step(0));
    EXPECT_EQ(t.currentFrame, 0);
    const auto r = t.getSourceRect();
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 30);
}

TEST(Texture, StepWalksTheGridRowByRow) {
    FaultInjectingDevice device;
    Texture t;
    makeGrid(t, device);
    // Frame 5 in 4 columns is row 5 / 4 = 1, column 5 % 4 = 1.
    EXPECT_FALSE(t.step(5));
    EXPECT_EQ(t.cellColumn, 1);
    EXPECT_EQ(t.cellRow, 1);
    const auto r = t.getSourceRect();
    EXPECT_EQ(r.left, 64);
    EXPECT_EQ(r.top, 32);
    // Right and bottom lie one cell past left and top: 64 + 64 = 128 and 32 + 32 = 64.
    EXPECT_EQ(r.right, 128);
    EXPECT_EQ(r.bottom, 64);
    EXPECT_FALSE(t.step(1));
    EXPECT_TRUE(t.step(3)); // 6 + 3 wraps
    // A wrap lands on frame 0, not on the remainder 9 - 8 = 1.
    EXPECT_EQ(t.currentFrame, 0);
    EXPECT_EQ(t.cellColumn, 0);
    EXPECT_EQ(t.cellRow, 0);
    t.step(2);
    // 2 - 4 = -2 stops at frame 0 and is not reported as a wrap.
    EXPECT_FALSE(t.step(-4));
    EXPECT_EQ(t.currentFrame, 0);
}

// Corners are listed as top left, top right, bottom left, bottom right of the unrotated cell. One
// scale serves both axes.
struct VertexCase {
    bool centred;
    float scale;
    float sine, cosine;
    float corners[4][2];
};

// Rotation turns about the given point (100, 50). Centring first moves the start back by half the
// scaled cell: 100 - 32 = 68 and 50 - 16 = 34 at scale 1, 36 and 18 at scale 2. Rotated and
// centred, the first corner (-32, -16) becomes (100 + 16, 50 - 32) = (116, 18).
TEST(Texture, SetVerticesPlacesTheCorners) {
    // A 64x32 cell at (100, 50). The rectangle starts at the offsets.
    const VertexCase cases[] = {
        {false, 1, 0, 1, {{100, 50}, {164, 50}, {100, 82}, {164, 82}}},
        {true, 1, 0, 1, {{68, 34}, {132, 34}, {68, 66}, {132, 66}}},
        {false, 2, 0, 1, {{100, 50}, {228, 50}, {100, 114}, {228, 114}}},
        {true, 2, 0, 1, {{36, 18}, {164, 18}, {36, 82}, {164, 82}}},
        // 90 degrees: (px, py) -> (x - py, y + px), clockwise on screen.
        {false, 1, 1, 0, {{100, 50}, {100, 114}, {68, 50}, {68, 114}}},
        {true, 1, 1, 0, {{116, 18}, {116, 82}, {84, 18}, {84, 82}}},
    };
    // No device is needed here, since a bare texture already has its vertex array.
    Texture t;
    t.cellWidth = 64;
    t.cellHeight = 32;
    for (const VertexCase& c : cases) {
        t.setVertices(100, 50, c.scale, c.scale, c.sine, c.cosine, c.centred);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ((*t.vertices)[i].x, c.corners[i][0]) << c.centred << c.scale << i;
            EXPECT_FLOAT_EQ((*t.vertices)[i].y, c.corners[i][1]) << c.centred << c.scale << i;
        }
    }
}

TEST(Texture, SetUvTakesTheCellAndSwapsForFlips) {
    FaultInjectingDevice device;
    Texture t;
    makeGrid(t, device);
    // Frame 5 covers x 64 to 128 of 256 and y 32 to 64 of 64, which gives u 0.25 to 0.5 and v 0.5
    // to 1.
    t.step(5);
    // w holds the expected v coordinates, because v is already the vertical flip flag.
    struct Case {
        bool h, v;
        float u[4], w[4];
    } cases[] = {
        {false, false, {0.25f, 0.5f, 0.25f, 0.5f}, {0.5f, 0.5f, 1, 1}},
        {true, false, {0.5f, 0.25f, 0.5f, 0.25f}, {0.5f, 0.5f, 1, 1}},
        {false, true, {0.25f, 0.5f, 0.25f, 0.5f}, {1, 1, 0.5f, 0.5f}},
        {true, true, {0.5f, 0.25f, 0.5f, 0.25f}, {1, 1, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        t.flipHorizontal = c.h;
        t.flipVertical = c.v;
        t.setVertices(10, 10, 1, 1, 0, 1, false);
        // Runs after setVertices, so the check of x below would notice if it moved a corner.
        t.setUV();
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ((*t.vertices)[i].u, c.u[i]) << c.h << c.v << i;
            EXPECT_FLOAT_EQ((*t.vertices)[i].v, c.w[i]) << c.h << c.v << i;
        }
        // Flips leave the positions alone.
        EXPECT_FLOAT_EQ((*t.vertices)[0].x, 10);
    }
}

TEST(Texture, VertexAlphaIsClampedWhenPacked) {
    Texture t;
    // 300 is 0x12C; packed without a clamp it would lose its top bit and leave 0x2C instead of
    // 0xFF.
    for (auto [alpha, top] : {std::pair{128, 0x80u}, {300, 0xFFu}, {-7, 0u}}) {
        t.alpha = alpha;
        t.setVertexAlpha();
        EXPECT_EQ((*t.vertices)[2].colour, top << 24 | 0x00FFFFFFu) << alpha;
    }
}

TEST(Texture, CreateFromPixelsHonoursThePitch) {
    FaultInjectingDevice device;
    // Three pixels need 12 bytes a row. With padding added, copying all six in one block would put
    // the fourth pixel behind the first row instead of at (0, 1).
    device.setExtraTexturePitch(24);
    const std::uint32_t pixels[6] = {1, 2, 3, 4, 5, 6};
    Texture t;
    ASSERT_TRUE(t.createFromPixels(&device, 3, 2, pixels));
    // If the rows were not padded, the pixel checks below would pass without testing the pitch.
    ASSERT_GT(t.texture->pitch(), 12);
    EXPECT_EQ(t.texture->pixel(0, 1), 4u);
    EXPECT_EQ(t.texture->pixel(2, 1), 6u);
    EXPECT_EQ(t.width, 3);
    EXPECT_EQ(t.cellHeight, 2);
    EXPECT_EQ(t.frameCount, -1);
    EXPECT_EQ(t.alpha, 255);
    // A zero in either dimension is refused by an exception, not by a false result.
    EXPECT_THROW(t.createFromPixels(&device, 0, 2, pixels), excp::IllegalArgumentException);
    EXPECT_THROW(t.createFromPixels(&device, 2, 0, pixels), excp::IllegalArgumentException);
}

TEST(Texture, ColourTextureTakesItsAlphaFromTheColour) {
    FaultInjectingDevice device;
    Texture t;
    ASSERT_TRUE(t.createColorTexture(&device, 5, 3, 0x80FF4010u));
    EXPECT_EQ(t.alpha, 128);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(t.texture->pixel(x, y), 0x80FF4010u);
        }
    }
    // The texture is created again without a release between, and its width shows that the 5x3
    // size was replaced.
    ASSERT_TRUE(t.createBlackTexture(&device));
    EXPECT_EQ(t.texture->pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(t.width, 1);
}

TEST(Texture, DeviceFailuresRaiseTheirTexts) {
    const struct {
        DeviceOp op;
        const char16_t* text;
    } cases[] = {
        {DeviceOp::CreateVertexBuffer, u"テクスチャの作成(CreateVertexBuffer)に失敗しました。"},
        {DeviceOp::LockVertexBuffer, u"テクスチャの作成(Lock)に失敗しました。"},
        {DeviceOp::CreateTexture, u"テクスチャの作成(CreateTexture)に失敗しました。"},
        {DeviceOp::LockTexture, u"テクスチャの作成(LockRect)に失敗しました。"},
    };
    const std::uint32_t pixel = 0xFF00FF00u;
    for (const auto& c : cases) {
        for (bool colour : {false, true}) {
            // A new device and texture for each round keep one armed failure from reaching the
            // next case.
            FaultInjectingDevice device;
            device.failNext(c.op);
            Texture t;
            try {
                if (colour) {
                    t.createColorTexture(&device, 1, 1, pixel);
                } else {
                    t.createFromPixels(&device, 1, 1, &pixel);
                }
                // Records the failure without leaving the test, so the remaining cases still run.
                ADD_FAILURE() << "no exception";
            } catch (const excp::IOException& e) {
                EXPECT_EQ(e.getMessage(), LString(c.text));
            }
        }
    }
}

TEST(Texture, ReleaseEmptiesForReuse) {
    FaultInjectingDevice device;
    Texture t;
    makeGrid(t, device);
    t.alpha = 7;
    t.release();
    EXPECT_EQ(t.texture, nullptr);
    EXPECT_EQ(t.vertexBuffer, nullptr);
    // The device objects go, but a vertex array must still be there with its colours back at
    // opaque white.
    ASSERT_NE(t.vertices, nullptr);
    EXPECT_EQ((*t.vertices)[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(t.frameCount, -1);
    EXPECT_EQ(t.alpha, 255);
    EXPECT_EQ(t.width, 0);
}

TEST(TextureHolder, PrepareShowsThisUsersState) {
    FaultInjectingDevice device;
    Texture t;
    makeGrid(t, device);
    t.step(3);
    t.alpha = 90;
    TextureHolder holder(false);
    holder.setTexture(&t);
    // setTexture copies the texture's present frame and alpha into the holder, so taking a texture
    // over does not change how it looks.
    EXPECT_EQ(holder.frame, 3);
    EXPECT_EQ(holder.alpha, 90);
    holder.frame = 9; // beyond 8 frames: the step wraps to 0
    holder.alpha = 300;
    holder.flipHorizontal = true;
    EXPECT_EQ(holder.prepare(), &t);
    EXPECT_EQ(t.currentFrame, 0);
    // The holder accepts 300, and the limit to 0..255 shows on the texture after prepare.
    EXPECT_EQ(t.alpha, 255);
    EXPECT_TRUE(t.flipHorizontal);
    holder.alpha = -5;
    holder.frame = 6;
    holder.prepare();
    EXPECT_EQ(t.alpha, 0);
    // Frame 6 is 1 * 4 + 2, so row 1, column 2.
    EXPECT_EQ(t.cellColumn, 2);
    EXPECT_EQ(t.cellRow, 1);
    EXPECT_EQ(TextureHolder(false).prepare(), nullptr);
}

TEST(TextureHolder, AdvanceWrapsAtTheFrameCount) {
    FaultInjectingDevice device;
    Texture t;
    makeGrid(t, device);
    TextureHolder holder(false);
    holder.setTexture(&t);
    // Frame 7 is the last of 8, so the wrap comes only with the next step.
    EXPECT_FALSE(holder.advance(7));
    EXPECT_TRUE(holder.advance(1));
    EXPECT_EQ(holder.frame, 0);
    holder.frame = 4;
    // A step back from 4 is expected to give 0, not 3, and does not count as a wrap.
    EXPECT_FALSE(holder.advance(-1));
    EXPECT_EQ(holder.frame, 0);
    Texture whole;
    holder.setTexture(&whole);
    EXPECT_TRUE(holder.advance(0));
}

TEST(TextureHolder, OwnedTextureIsDeletedWithTheHolder) {
    // True makes the holder delete its texture. The other tests pass false because their textures
    // live on the stack and must not be deleted.
    auto* holder = new TextureHolder(true);
    holder->setTexture(new Texture());
    delete holder; // the sanitizer build reports a leak otherwise
}

} // namespace
} // namespace llib::dxt::material
