// The enemies' preloads on the generated sample content: every picture an
// enemy names is there with the grid it reads it as, and a cell is drawn
// with the frame the animation is at and the foot line where the foot box
// puts it.

#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/graphics/TextureHolder.h"
#include "game/action/enemy/EnemyFactory.h"
#include "game/action/enemy/Slime1.h"
#include "tests/game/action/enemy/EnemyWorld.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace objtest {
namespace {

using namespace suiryo::action::enemy;

class GeneratedEnemies : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef SUIRYO_CONTENT_DIR
        const std::filesystem::path content = SUIRYO_CONTENT_DIR;
#else
        const std::filesystem::path content;
#endif
        if (content.empty() || !std::filesystem::exists(content / "image/slime1.ltx")) {
            GTEST_SKIP() << "content not generated";
        }
        previous = std::filesystem::current_path();
        std::filesystem::current_path(content);
        llib::security::PasswordStore::put("ltx", llib::security::kContentScrambleValue);
    }
    void TearDown() override {
        if (!previous.empty()) {
            std::filesystem::current_path(previous);
        }
    }
    std::filesystem::path previous;
};

TEST_F(GeneratedEnemies, EveryKindPreloadsItsPicturesWithTheirGrids) {
    ObjectWorld world(groundRows());
    std::int32_t count = 0;
    const EnemyKind* kinds = enemyKinds(count);
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<Enemy> enemy(kinds[i].make());
        world.adopt(*enemy);
        ASSERT_NO_THROW(enemy->preloadAll(world.device.get())) << kinds[i].id;
    }
    struct Expect {
        const char16_t* name;
        std::int32_t cellWidth, cellHeight, frames;
    };
    const Expect table[] = {
        {u"image/slime1.ltx", 64, 64, 4},
        {u"image/slime1_damage.ltx", 64, 64, 1},
        {u"image/slime1_atk.ltx", 64, 64, 2},
        {u"image/snake.ltx", 128, 64, 3},
        {u"image/snake_walk.ltx", 128, 64, 4},
        {u"image/snake_damage.ltx", 128, 64, 1},
        {u"image/snake_atk.ltx", 128, 64, 13},
        {u"image/snake_red.ltx", 128, 64, 3},
        {u"image/snake_red_walk.ltx", 128, 64, 4},
        {u"image/snake_red_damage.ltx", 128, 64, 1},
        {u"image/snake_red_atk.ltx", 128, 64, 13},
        {u"image/mukade.ltx", 128, 128, 8},
        {u"image/mukade_damage.ltx", 128, 128, 1},
        {u"image/mukade_atk.ltx", 128, 128, 16},
        {u"image/bee.ltx", 32, 32, 2},
        {u"image/bee_damage.ltx", 32, 32, 1},
        {u"image/bee_atk.ltx", 32, 32, 12},
        // Read whole.
        {u"image/doro.ltx", 256, 256, -1},
        {u"image/doro_dmg.ltx", 256, 256, -1},
        {u"image/doro_atk.ltx", 256, 256, -1},
        {u"image/doro2.ltx", 256, 256, -1},
        {u"image/doro_dmg2.ltx", 256, 256, -1},
        {u"image/doro_atk2.ltx", 256, 256, -1},
        {u"image/needle.ltx", 16, 8, -1},
        {u"image/tackle.ltx", 64, 64, -1},
        {u"image/slash_small.ltx", 64, 64, -1},
        {u"image/slash_cross.ltx", 128, 128, -1},
        {u"image/punch.ltx", 128, 128, -1},
    };
    for (std::size_t i = 0; i < std::size(table); ++i) {
        const Expect& e = table[i];
        const auto* texture = world.cache.find(e.name);
        ASSERT_NE(texture, nullptr) << "entry " << i;
        EXPECT_EQ(texture->getCellWidth(), e.cellWidth) << "entry " << i;
        EXPECT_EQ(texture->getCellHeight(), e.cellHeight) << "entry " << i;
        EXPECT_EQ(texture->getFrameCount(), e.frames) << "entry " << i;
    }
}

// The slime's walk sheet as a diagnostic picture: four 64 x 64 cells, each
// with its frame index as ticks of 4 x 4 along the top and a foot line on
// row 47.
llib::dxt::material::Texture* tickSheet(platform::gfx::Device* device) {
    std::vector<std::uint32_t> pixels(256 * 64, 0u);
    const auto put = [&](int x, int y, std::uint32_t argb) {
        pixels[static_cast<std::size_t>(y) * 256 + x] = argb;
    };
    for (int frame = 0; frame < 4; ++frame) {
        for (int tick = 0; tick <= frame; ++tick) {
            for (int k = 0; k < 16; ++k) {
                put(frame * 64 + 1 + tick * 5 + k % 4, 1 + k / 4, 0xFF2030E0u);
            }
        }
        for (int x = 0; x < 64; ++x) {
            put(frame * 64 + x, 47, 0xFF00FF40u);
        }
    }
    auto* t = new llib::dxt::material::Texture();
    EXPECT_TRUE(t->createFromPixels(device, 256, 64, pixels.data()));
    t->cellWidth = t->cellHeight = 64;
    t->columns = 4;
    t->rows = 1;
    t->frameCount = 4;
    return t;
}

TEST_F(GeneratedEnemies, ASlimeCellShowsItsFrameTicksAndStandsOnItsFootLine) {
    ObjectWorld world(groundRows());
    // The cache keeps the first picture of a name: the preload leaves the
    // diagnostic sheet in place.
    ASSERT_TRUE(world.cache.add(u"image/slime1.ltx", tickSheet(world.device.get())));
    Slime1 slime;
    world.adopt(slime);
    slime.preloadAll(world.device.get());
    slime.setAnimation(slime.walkAnimation.get());
    slime.holder->frame = 2;
    slime.screenX = 200;
    slime.screenY = 150;
    llib::dxt::DirectGraphics graphics(world.device.get());
    ASSERT_TRUE(world.device->clear(0xFF000000u));
    ASSERT_TRUE(world.device->beginScene());
    graphics.centred = true;
    graphics.startSprite();
    EXPECT_TRUE(slime.draw(graphics));
    graphics.endSprite();
    world.device->endScene();
    const auto pixel = [&](int x, int y) { return world.device->backBuffer().pixel(x, y); };
    // The foot line lies at the centre plus the foot box's dy.
    EXPECT_EQ(pixel(200 - 30, 150 + slime.footBox.dy), 0xFF00FF40u);
    EXPECT_NE(pixel(200 - 30, 150 + slime.footBox.dy + 1), 0xFF00FF40u);
    // Three ticks for frame 2 along the cell's top, none after them.
    const int top = 150 - 32 + 2;
    const int left = 200 - 32 + 1;
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_EQ(pixel(left + tick * 5 + 1, top), 0xFF2030E0u) << tick;
    }
    EXPECT_EQ(pixel(left + 3 * 5 + 1, top), 0xFF000000u);
}

} // namespace
} // namespace objtest
