// How a liberation ends: by its countdown, or by a death while its shock
// wave still grows.

#include "framework/graphics/DirectGraphics.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "platform/graphics/DeviceFactory.h"
#include "tests/game/action/manager/ActionFixtures.h"

#include <gtest/gtest.h>

namespace suiryo::action::testing {
namespace {

// The liberation's quads that Kaya queues in one draw (her body aside).
std::size_t liberationQuads(player::Kaya& kaya) {
    auto device = platform::gfx::SoftwareDeviceFactory().create({});
    llib::dxt::DirectGraphics graphics(device.get());
    obj::TextureHolder* body = kaya.holder;
    kaya.holder = nullptr;
    (void)kaya.draw(graphics);
    kaya.holder = body;
    return graphics.quadQueue.size();
}

// The shock wave grows from the 16th frame of the liberation to its 54th;
// the start animation ends (and Kaya can be hit) after the 36th.
TEST(LiberationEnd, ADeathWhileTheShockWaveGrowsEndsTheWaveAndTheAuraCentre) {
    for (int dyingFrame : {37, 45, 53}) {
        SCOPED_TRACE(dyingFrame);
        StageFixture f;
        f.makePlayer();
        player::Kaya& kaya = f.kaya();
        f.manager.spiritReceiver->flowerValue = 1000;
        (void)f.frame(kLiberate);
        f.frames(0, dyingFrame - 2);
        ASSERT_NE(kaya.flags & obj::LIBERATED, 0);
        ASSERT_GE(kaya.shockCounter, 0) << "the wave still grows";
        ASSERT_GT(liberationQuads(kaya), 0u);
        kaya.takeDamage(1000, 0, 0, 0);
        (void)f.frame(0); // the step that finds the life gone
        ASSERT_TRUE(kaya.isDead());
        EXPECT_EQ(f.manager.spiritReceiver->flowerValue, 0);
        // The death sequence: nothing of the liberation is left to draw.
        std::size_t drawn = 0;
        for (int i = 0; i < 59; ++i) {
            (void)f.frame(0);
            drawn += liberationQuads(kaya);
        }
        EXPECT_EQ(drawn, 0u);
        EXPECT_EQ(kaya.shockCounter, -1);
        EXPECT_EQ(kaya.auraCentreScale, 0.0f);
        EXPECT_EQ(kaya.auraCounter, -1);
    }
}

} // namespace
} // namespace suiryo::action::testing
