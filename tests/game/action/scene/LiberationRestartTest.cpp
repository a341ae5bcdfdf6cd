// A game over in the middle of a liberation: the restart brings Kaya back
// with nothing of the liberation left running.

#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/player/Player.h"
#include "tests/game/action/scene/StageSceneFixture.h"

namespace stagetest {
namespace {

using suiryo::action::ActionScene;
namespace obj = suiryo::action::obj;

class LiberationRestartTest : public StageSceneTest {
protected:
    // Plays until the liberation bought with a full gauge is `frame` frames
    // old (the press being its first).
    suiryo::action::player::Player& liberateFor(int frame) {
        ActionScene& s = *scene();
        frames(30); // Kaya lands where she was placed
        s.objectManager->spiritReceiver->flowerValue = 1000;
        this->frame(game->app().getSetting().liberate);
        frames(frame - 1);
        return *s.objectManager->player;
    }
    // Frames of play in which any part of a liberation is still drawn or
    // still counts down.
    int framesWithLiberationLeft(suiryo::action::player::Player& kaya, int n) {
        int left = 0;
        for (int i = 0; i < n; ++i) {
            frame();
            if (kaya.auraCentreScale > 0.0f || kaya.shockScale > 0.0f || kaya.shockCounter >= 0 ||
                kaya.liberationCountdown > 0 ||
                (kaya.flags & (obj::LIBERATING | obj::LIBERATED)) != 0) {
                ++left;
            }
        }
        return left;
    }
};

TEST_F(LiberationRestartTest, ADeathWhileTheShockWaveGrowsLeavesNoAuraAfterTheRestart) {
    ASSERT_TRUE(start());
    playing();
    ActionScene& s = *scene();
    auto& kaya = liberateFor(45);
    ASSERT_NE(kaya.flags & obj::LIBERATED, 0);
    ASSERT_GE(kaya.shockCounter, 0);
    kaya.takeDamage(1000, 0, 0, 0);
    int n = 0;
    while (s.flags != (ActionScene::FADING_IN | ActionScene::PLAYING) && n < 600) {
        frame();
        ++n;
    }
    ASSERT_LT(n, 600) << "no restart";
    EXPECT_EQ(kaya.life, 100);
    EXPECT_EQ(framesWithLiberationLeft(kaya, 200), 0);
    EXPECT_EQ(s.objectManager->spiritReceiver->flowerValue, 0);
}

// However the game over came, the restart starts without a liberation.
TEST_F(LiberationRestartTest, ARestartDuringTheStartAnimationClearsTheLiberation) {
    ASSERT_TRUE(start());
    playing();
    ActionScene& s = *scene();
    auto& kaya = liberateFor(20);
    ASSERT_NE(kaya.flags & obj::LIBERATING, 0);
    s.restartStage();
    EXPECT_EQ(kaya.liberationCountdown, 0);
    EXPECT_EQ(kaya.shockCounter, -1);
    EXPECT_EQ(kaya.auraCounter, -1);
    EXPECT_EQ(kaya.auraCentreScale, 0.0f);
    EXPECT_EQ(kaya.skillPoints, kaya.maxSkillPoints) << "the restart refills the skill gauge";
    EXPECT_EQ(framesWithLiberationLeft(kaya, 200), 0);
}

} // namespace
} // namespace stagetest
