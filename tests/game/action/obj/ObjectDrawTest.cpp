/*
 * Draws a character through the software device and reads single pixels back to check the cell,
 * its position, the mirroring and the blink alpha. DrawScene builds the world, a two-cell picture
 * and the character once, and each call of frame clears, draws and ends one scene.
 */
#include "tests/game/action/obj/ObjectWorld.h"

#include <gtest/gtest.h>

namespace objtest {
namespace {

using namespace suiryo::action::obj;
using llib::dxt::material::Texture;
using llib::dxt::material::TextureHolder;

// Two 16 x 16 cells side by side: cell 0 red on its left half and blue on
// its right, cell 1 green.
std::unique_ptr<Texture> twoCells(platform::gfx::Device* device) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            pixels.push_back(x >= 16 ? 0xFF00FF00u : x < 8 ? 0xFFFF0000u : 0xFF0000FFu);
        }
    }
    auto texture = std::make_unique<Texture>();
    (void)texture->createFromPixels(device, 32, 16, pixels.data());
    texture->cellWidth = texture->cellHeight = 16;
    texture->columns = 2;
    texture->rows = 1;
    texture->frameCount = 2;
    return texture;
}

struct DrawScene {
    DrawScene() : world(emptyRows(25, 19)), graphics(world.device.get()) {
        texture = twoCells(world.device.get());
        holder.setTexture(texture.get());
        chara.setAnimation(&holder);
        chara.screenX = 100;
        chara.screenY = 80;
    }
    void frame() {
        // Clearing to opaque black removes the previous drawing, so a test can draw several frames
        // and judge each alone.
        ASSERT_TRUE(world.device->clear(0xFF000000u));
        ASSERT_TRUE(world.device->beginScene());
        // The manager draws objects with positions as centres.
        graphics.centred = true;
        graphics.startSprite();
        drawn = chara.draw(graphics);
        graphics.endSprite();
        world.device->endScene();
    }
    std::uint32_t pixel(int x, int y) { return world.device->backBuffer().pixel(x, y); }

    // Members are built in this order and destroyed in reverse: graphics and the texture need the
    // world's device, and the holder and character refer to what stands above them.
    ObjectWorld world;
    llib::dxt::DirectGraphics graphics;
    std::unique_ptr<Texture> texture;
    TextureHolder holder{false};
    TestChara chara;
    bool drawn = false;
};

TEST(ObjectDraw, TheCurrentCellIsDrawnCentredOnTheScreenPositionAndMirroredFacingRight) {
    DrawScene s;
    s.frame();
    EXPECT_TRUE(s.drawn);
    // A 16 pixel cell centred on x 100 covers 92 to 107, red up to 99 and blue from there. 91 is
    // therefore still background.
    EXPECT_EQ(s.pixel(93, 80), 0xFFFF0000u); // left half of cell 0
    EXPECT_EQ(s.pixel(106, 80), 0xFF0000FFu);
    EXPECT_EQ(s.pixel(91, 80), 0xFF000000u);
    s.chara.facingRight = true;
    s.frame();
    EXPECT_EQ(s.pixel(93, 80), 0xFF0000FFu);
    EXPECT_EQ(s.pixel(106, 80), 0xFFFF0000u);
    // The frame is set on the holder directly, so no tick is needed to reach the green cell.
    s.holder.frame = 1;
    s.frame();
    EXPECT_EQ(s.pixel(100, 80), 0xFF00FF00u);
}

TEST(ObjectDraw, BlinkingDrawsWithAlphaOneHundredFifty) {
    DrawScene s;
    s.chara.flags = BLINKING;
    s.frame();
    // Red over black at alpha 150: 255 x 150 / 255 = 150 (within rounding).
    const std::uint32_t red = (s.pixel(93, 80) >> 16) & 0xFF;
    EXPECT_NEAR(static_cast<int>(red), 150, 2);
}

} // namespace
} // namespace objtest
