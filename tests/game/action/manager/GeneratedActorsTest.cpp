// The object manager's create on the generated sample content: every
// picture Kaya, the items, the spirit and the receiver name is there with
// the cell grid they read it as; Kaya stands on the floor and every cell of
// her attacks shows the swing.

#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/graphics/DirectGraphics.h"
#include "platform/graphics/DeviceFactory.h"
#include "tests/game/action/manager/ActionFixtures.h"
#include "tests/support/Headless.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace suiryo::action::testing {
namespace {

class GeneratedActorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = SUIRYO_CONTENT_DIR;
        if (!std::filesystem::exists(content / "image/kaya_wait.ltx")) {
            GTEST_SKIP() << "content not generated";
        }
        previous = std::filesystem::current_path();
        std::filesystem::current_path(content);
        for (const char* ext : {"dat", "ltx", "lsf"}) {
            llib::security::PasswordStore::put(ext, llib::security::kContentScrambleValue);
        }
        testsupport::boxes().clear();
    }
    void TearDown() override {
        if (!previous.empty()) {
            std::filesystem::current_path(previous);
        }
    }

    std::filesystem::path content;
    std::filesystem::path previous;
};

TEST_F(GeneratedActorsTest, CreatePreloadsEveryPictureWithItsGrid) {
    auto device = platform::gfx::SoftwareDeviceFactory().create({});
    llib::dxt::material::TextureCache cache;
    manager::ObjectManager m;
    m.textureCache = &cache;
    m.preloadEnemies();
    m.createPlayer();
    m.create(device.get());

    struct Expect {
        const char16_t* name;
        std::int32_t cell;
        std::int32_t frames;
    };
    const Expect cached[] = {
        {u"image/kaya_wait.ltx", 128, 16},     {u"image/kaya_walk.ltx", 128, 3},
        {u"image/kaya_dash.ltx", 128, 4},      {u"image/kaya_jump_up.ltx", 128, 2},
        {u"image/kaya_jump_down.ltx", 128, 2}, {u"image/kaya_damage.ltx", 128, 1},
        {u"image/kaya_dead.ltx", 128, 2},      {u"image/kaya_liberate.ltx", 128, 12},
        {u"image/kaya_dash_atk.ltx", 128, 5},  {u"image/kaya_soak.ltx", 128, 1},
        {u"image/aura.ltx", 128, 6},           {u"image/rsgk.ltx", 128, 3},
        {u"image/evil_sprit.ltx", 32, 16},
    };
    for (const Expect& e : cached) {
        llib::dxt::material::Texture* t = cache.find(e.name);
        ASSERT_NE(t, nullptr) << "picture " << (&e - cached);
        EXPECT_EQ(t->getCellWidth(), e.cell);
        EXPECT_EQ(t->getCellHeight(), e.cell);
        EXPECT_EQ(t->getFrameCount(), e.frames);
    }
    for (const char16_t* whole :
         {u"image/kaya_squat1.ltx", u"image\\skillname_kayaN.ltx", u"image\\skillname_kayaJN.ltx",
          u"image/aura_central.ltx", u"image/liberate_shougekiha.ltx", u"image/cherry.ltx",
          u"image/sho_renge.ltx"}) {
        EXPECT_NE(cache.find(whole), nullptr);
    }
    auto& kaya = dynamic_cast<player::Kaya&>(*m.player);
    const std::pair<llib::dxt::material::TextureHolder*, std::int32_t> own[] = {
        {kaya.comboAnimations[0].get(), 4},   {kaya.comboAnimations[1].get(), 4},
        {kaya.comboAnimations[2].get(), 4},   {kaya.comboAnimations[4].get(), 4},
        {kaya.dashSlashAnimation.get(), 5},   {kaya.jumpAttack1Animation.get(), 3},
        {kaya.jumpAttack2Animation.get(), 3}, {kaya.skillNAnimation.get(), 8},
        {kaya.skillJNAnimation.get(), 24},
    };
    for (const auto& [holder, frames] : own) {
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(holder->texture, nullptr);
        EXPECT_EQ(holder->texture->getFrameCount(), frames);
    }
    EXPECT_NE(kaya.sparkSlashDash->texture, nullptr);
    EXPECT_NE(m.spiritReceiver->pieceTexture, nullptr);
    EXPECT_NE(m.enemyLifeDisplay, nullptr);
    EXPECT_TRUE(m.all_enemy.empty());
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

// A standing sheet of 4 x 4 cells of 128 whose only mark is a foot line on
// row 114, 50 below each cell's centre.
llib::dxt::material::Texture* footLineSheet(platform::gfx::Device* device) {
    std::vector<std::uint32_t> pixels(512 * 512, 0u);
    for (int cell = 0; cell < 4; ++cell) {
        for (int x = 0; x < 512; ++x) {
            pixels[static_cast<std::size_t>(cell * 128 + 114) * 512 + x] = 0xFF00FF40u;
        }
    }
    auto* t = new llib::dxt::material::Texture();
    EXPECT_TRUE(t->createFromPixels(device, 512, 512, pixels.data()));
    t->cellWidth = t->cellHeight = 128;
    t->columns = t->rows = 4;
    t->frameCount = 16;
    return t;
}

// Kaya standing on a floor at row 576, drawn into a cleared back buffer;
// answers her screen centre.
std::pair<std::int32_t, std::int32_t> drawStandingKaya(platform::gfx::Device& device,
                                                       llib::dxt::material::TextureCache& cache) {
    TestStage stage;
    stage.maps.push_back(makeMap(50, 19, 18));
    stage.currentMap = stage.maps.front().get();
    manager::ViewPort view;
    view.viewWidth = 800;
    view.viewHeight = 600;
    view.mapWidth = stage.currentMap->pixelWidth;
    view.mapHeight = stage.currentMap->pixelHeight;
    manager::ObjectManager m;
    m.textureCache = &cache;
    m.viewPort = &view;
    m.stage = &stage;
    m.lifeDisplayFactory = [](platform::gfx::Device*) { return nullptr; };
    m.createPlayer();
    m.create(&device);
    m.player->x = 400;
    m.player->y = 526;
    for (int i = 0; i < 3; ++i) {
        (void)m.update(nullptr);
    }
    EXPECT_EQ(m.player->y, 526);
    llib::dxt::DirectGraphics graphics(&device);
    EXPECT_TRUE(device.clear(0xFF000000u));
    EXPECT_TRUE(device.beginScene());
    graphics.startSprite();
    m.draw(graphics);
    graphics.endSprite();
    graphics.flushSprites();
    graphics.flushQuads(false);
    device.endScene();
    EXPECT_EQ(m.player->screenY + 50 + view.scrollY, 576);
    return {m.player->screenX, m.player->screenY};
}

TEST_F(GeneratedActorsTest, KayaIsDrawnOnHerFootLine) {
    auto device = platform::gfx::SoftwareDeviceFactory().create({});
    llib::dxt::material::TextureCache cache;
    // The standing picture is a diagnostic sheet; the cache keeps the first
    // picture of a name, so the preload leaves it in place.
    ASSERT_TRUE(cache.add(u"image/kaya_wait.ltx", footLineSheet(device.get())));
    const auto [sx, sy] = drawStandingKaya(*device, cache);
    // The picture's foot line lies 50 below the centre: where the floor is.
    EXPECT_EQ(device->backBuffer().pixel(sx - 40, sy + 50), 0xFF00FF40u);
    EXPECT_EQ(device->backBuffer().pixel(sx - 40, sy + 49), 0xFF000000u);
}

// The shipped standing picture: her feet end on the row above the floor,
// and nothing of her is drawn on or below it.
TEST_F(GeneratedActorsTest, KayaStandsOnTheFloor) {
    auto device = platform::gfx::SoftwareDeviceFactory().create({});
    llib::dxt::material::TextureCache cache;
    const auto [sx, sy] = drawStandingKaya(*device, cache);
    std::int32_t lowest = -1;
    for (std::int32_t y = sy - 64; y < sy + 64; ++y) {
        for (std::int32_t x = sx - 64; x < sx + 64; ++x) {
            if (device->backBuffer().pixel(x, y) != 0xFF000000u) {
                lowest = y;
            }
        }
    }
    EXPECT_EQ(lowest, sy + 49);
}

// A swing reads at a glance: every cell of every attack and skill picture
// differs from her standing picture in a large part of the cell.
TEST_F(GeneratedActorsTest, EveryAttackCellShowsTheSwing) {
    auto device = platform::gfx::SoftwareDeviceFactory().create({});
    llib::dxt::material::TextureCache cache;
    manager::ObjectManager m;
    m.textureCache = &cache;
    m.createPlayer();
    m.create(device.get());
    auto& kaya = dynamic_cast<player::Kaya&>(*m.player);
    const llib::dxt::material::Texture* stand = cache.find(u"image/kaya_wait.ltx");
    ASSERT_NE(stand, nullptr);
    const auto cellPixel = [](const llib::dxt::material::Texture& t, int frame, int x, int y) {
        const int left = frame % t.columns * t.cellWidth;
        const int top = frame / t.columns * t.cellHeight;
        return t.texture->pixel(left + x, top + y);
    };
    const llib::dxt::material::TextureHolder* attacks[] = {
        kaya.comboAnimations[0].get(),   kaya.comboAnimations[1].get(),
        kaya.comboAnimations[2].get(),   kaya.dashSlashAnimation.get(),
        kaya.jumpAttack1Animation.get(), kaya.jumpAttack2Animation.get(),
        kaya.skillNAnimation.get(),      kaya.skillJNAnimation.get()};
    for (std::size_t i = 0; i < std::size(attacks); ++i) {
        const llib::dxt::material::Texture& t = *attacks[i]->texture;
        for (int frame = 0; frame < t.frameCount; ++frame) {
            int changed = 0;
            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    changed += cellPixel(t, frame, x, y) != cellPixel(*stand, 0, x, y);
                }
            }
            EXPECT_GE(changed, 1500) << "attack " << i << " cell " << frame;
        }
    }
}

} // namespace
} // namespace suiryo::action::testing
