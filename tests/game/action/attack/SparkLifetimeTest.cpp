// A hit spark must never outlive the picture it draws: the enemy that made
// an attack may be deleted while the attack still flies or while its spark
// still fades. The sanitizer run reports any read through a freed holder.

#include "framework/graphics/DirectGraphics.h"
#include "game/action/enemy/KillerBee.h"
#include "platform/graphics/DeviceFactory.h"
#include "tests/game/action/manager/ActionFixtures.h"

#include <gtest/gtest.h>

namespace suiryo::action::testing {
namespace {

// A stage with Kaya standing at (400, 526) and a killer bee with every
// picture it shows, active at (x, y).
struct BeeStage {
    BeeStage() {
        for (const auto& [name, frames] : std::initializer_list<std::pair<const char16_t*, int>>{
                 {u"image/bee.ltx", 2},
                 {u"image/bee_damage.ltx", 1},
                 {u"image/bee_atk.ltx", 12},
                 {u"image/needle.ltx", 1},
                 {u"image/slash_small.ltx", 1},
                 {u"image/slash_cross.ltx", 1}}) {
            auto* picture = fakePicture(frames, 32);
            if (!f.cache.add(name, picture)) {
                delete picture;
            }
        }
        (void)f.makePlayer();
    }
    enemy::KillerBee& addBee(std::int32_t x, std::int32_t y) {
        auto* bee = new enemy::KillerBee();
        bee->manager = &f.manager;
        bee->gravityScale = 2.0f;
        bee->loadAnimations();
        bee->x = x;
        bee->y = y;
        bee->noGravity = true;
        f.manager.active_enemy.push_back(bee);
        return *bee;
    }
    // Sends the bee below the map: the manager deletes it in its next step.
    void dropBelowTheMap(enemy::KillerBee& bee) {
        bee.noGravity = false;
        bee.y = f.stage.currentMap->pixelHeight + 200;
    }
    // Frames until a spark shows (at most `limit`); false when none did.
    bool runUntilASpark(int limit) {
        for (int i = 0; i < limit; ++i) {
            (void)f.frame(0);
            if (!f.manager.attack_effect.empty()) {
                return true;
            }
        }
        return false;
    }
    // Steps and draws the live sparks until they are gone; the count of
    // spark quads drawn.
    int drawSparksToTheEnd() {
        auto device = platform::gfx::SoftwareDeviceFactory().create({});
        llib::dxt::DirectGraphics graphics(device.get());
        int quads = 0;
        for (int i = 0; i < 20 && !f.manager.attack_effect.empty(); ++i) {
            graphics.quadQueue.clear();
            for (auto* spark : f.manager.attack_effect) {
                (void)spark->draw(graphics);
            }
            quads += static_cast<int>(graphics.quadQueue.size());
            (void)f.frame(0);
        }
        return quads;
    }

    StageFixture f;
};

TEST(SparkLifetime, ANeedleStillFlyingWhenItsBeeIsGoneShowsItsSpark) {
    BeeStage s;
    enemy::KillerBee& bee = s.addBee(260, 420);
    bee.shootNeedle(s.f.manager.player->x, s.f.manager.player->y);
    ASSERT_EQ(s.f.manager.attack_enemy.size(), 1u);
    s.dropBelowTheMap(bee);
    (void)s.f.frame(0);
    ASSERT_TRUE(s.f.manager.active_enemy.empty()) << "the bee is deleted";
    ASSERT_EQ(s.f.manager.attack_enemy.size(), 1u) << "its needle flies on";
    ASSERT_TRUE(s.runUntilASpark(60)) << "the needle never hit";
    EXPECT_LT(s.f.manager.player->life, 100);
    EXPECT_GT(s.drawSparksToTheEnd(), 0);
    EXPECT_TRUE(s.f.manager.attack_effect.empty());
}

TEST(SparkLifetime, ASparkStillFadingWhenItsBeeIsGoneIsDrawnToItsEnd) {
    BeeStage s;
    const player::Player& kaya = *s.f.manager.player;
    enemy::KillerBee& bee = s.addBee(kaya.x, kaya.y - 10);
    bee.spawnBodySlash();
    ASSERT_TRUE(s.runUntilASpark(3)) << "the sting never hit";
    s.dropBelowTheMap(bee);
    (void)s.f.frame(0);
    ASSERT_TRUE(s.f.manager.active_enemy.empty()) << "the bee is deleted";
    ASSERT_FALSE(s.f.manager.attack_effect.empty()) << "its spark still fades";
    EXPECT_GT(s.drawSparksToTheEnd(), 0);
    EXPECT_TRUE(s.f.manager.attack_effect.empty());
}

} // namespace
} // namespace suiryo::action::testing
