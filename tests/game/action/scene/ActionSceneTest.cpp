/*
 * Runs whole stages in the headless game, pressing buttons frame by frame, and checks how the
 * scene moves between fading, playing, pausing, wiping and ending. Its flags decide what runs in a
 * frame, so the tests read them together with the counters of the HUD parts, the object lists and
 * single screen pixels. A test first calls start(), and those about play then call playing() to
 * get past the opening fade. Loops that wait for a change have a frame limit, so a change that
 * never comes fails an expectation instead of hanging the run.
 */
#include "adventure/effect/FadeEffect.h"
#include "foundation/excp/Exception.h"
#include "game/action/hud/AlphaParts.h"
#include "game/action/hud/ComboDisplay.h"
#include "game/action/hud/FlowerGauge.h"
#include "game/action/hud/LifeGauge.h"
#include "game/action/hud/SkillGauge.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/pause/PauseScreen.h"
#include "game/action/player/Player.h"
#include "game/action/stage/StageData.h"
#include "game/data/PlayerData.h"
#include "sound/ISound.h"
#include "tests/game/action/manager/ActionFixtures.h"
#include "tests/game/action/scene/StageSceneFixture.h"
#include "tests/support/Headless.h"

#include <filesystem>

namespace stagetest {
namespace {

using suiryo::action::ActionScene;
using suiryo::action::hud::IParts;
using suiryo::action::pause::PauseScreen;

// Bits of the button mask that frame() and tap() take.
constexpr std::int32_t kLeft = 4;
constexpr std::int32_t kRight = 8;

TEST_F(StageSceneTest, TheStageFadesInFromBlackAndThenStartsItsMusic) {
    ASSERT_TRUE(start());
    ActionScene& s = *scene();
    EXPECT_TRUE(testsupport::boxes().records().empty());
    EXPECT_EQ(s.flags, ActionScene::FADING_IN | ActionScene::PLAYING);
    ASSERT_NE(s.bgm, nullptr);
    EXPECT_FALSE(s.bgm->isPlaying());
    // Black loses 5 of its 255 each frame, so 50 frames leave an alpha of 5, and the 51st ends the
    // fade and starts the music.
    for (int n = 1; n <= 50; ++n) {
        frame();
        ASSERT_EQ(s.fadeCounter, 5 * n) << n;
        EXPECT_EQ(s.blackTexture->alpha, 255 - 5 * n);
        EXPECT_FALSE(s.bgm->isPlaying());
    }
    frame();
    EXPECT_EQ(s.flags, ActionScene::PLAYING);
    EXPECT_TRUE(s.bgm->isPlaying());
    EXPECT_EQ(s.missionParts->state, IParts::FADING_IN);
    frame();
    // The background at the middle of the screen, the ground in row 18.
    EXPECT_EQ(pixel(400, 100), kBackground);
    // Rows are 32 pixels high: 590 / 32 gives row 18.
    EXPECT_EQ(pixel(600, 590), kGround);
}

TEST_F(StageSceneTest, PauseDuringTheFadeDoesNothing) {
    ASSERT_TRUE(start());
    tap(pauseKey());
    EXPECT_EQ(scene()->flags & ActionScene::PAUSED, 0);
}

TEST_F(StageSceneTest, PauseStopsThePlayUntilThePanelAnswersResume) {
    ASSERT_TRUE(start());
    playing();
    ActionScene& s = *scene();
    // The panel's picture and the scene's pause picture are one file: its
    // pixels are held once.
    ASSERT_NE(s.pauseTexture->texture, nullptr);
    EXPECT_EQ(s.pauseScreen->background->texture, s.pauseTexture->texture);
    frames(5);
    tap(pauseKey());
    ASSERT_TRUE(s.flags & ActionScene::PAUSED);
    EXPECT_EQ(s.pauseScreen->slideState, PauseScreen::SLIDING_IN);
    // The mission picture's counter stands for the play as a whole: it must keep this value while
    // paused and move again afterwards.
    const std::int32_t missionCounter = s.missionParts->counter;
    frames(20);
    EXPECT_EQ(s.pauseScreen->slideState, PauseScreen::OPEN);
    EXPECT_EQ(s.missionParts->counter, missionCounter) << "nothing else runs";
    EXPECT_EQ(pixel(400, 300), kPause);
    tap(pauseKey());
    EXPECT_TRUE(s.flags & ActionScene::PAUSED) << "paused until the slide ends";
    // The panel needs these frames to slide out, and PAUSED is cleared only at the end of the
    // slide.
    frames(14);
    EXPECT_EQ(s.flags & ActionScene::PAUSED, 0);
    EXPECT_EQ(s.pauseScreen->slideState, PauseScreen::CLOSED);
    frame();
    EXPECT_NE(s.missionParts->counter, missionCounter);
    EXPECT_EQ(pixel(400, 300), kBackground);
}

TEST_F(StageSceneTest, TheTitleChoiceGoesBackToTheTitleMenu) {
    ASSERT_TRUE(start());
    playing();
    tap(pauseKey());
    // The panel has to be open before Left can move its choice.
    frames(15);
    tap(kLeft);
    tap(decideKey());
    frames(14);
    EXPECT_EQ(currentId(), 2);
}

TEST_F(StageSceneTest, AClearedStageFadesOutShowsClearAndGoesOn) {
    ASSERT_TRUE(start());
    playing();
    // The clear is found from the progress record, so setting the unlock is enough and no scroll
    // has to be picked up.
    game->app().getPlayerData().hasSkillN = true; // the RengeNoSho scroll taken
    frame();
    ActionScene& s = *scene();
    EXPECT_TRUE(s.flags & ActionScene::ENDING);
    // The frame that set ENDING already made the first step, so 50 more complete the 51 steps of 5
    // that reach 255.
    frames(50);
    EXPECT_EQ(s.fadeCounter, 255);
    EXPECT_EQ(s.clearParts->state, IParts::FADING_IN);
    frames(30);
    EXPECT_EQ(pixel(400, 280), kClear);
    EXPECT_EQ(pixel(400, 100), 0xFF000000u);
    int n = 0;
    while (currentId() == 6 && n < 400) {
        frame();
        ++n;
    }
    EXPECT_EQ(currentId(), 7);
    // Counted from 80 frames after the ending began, so the clear picture cannot be cut short.
    EXPECT_GT(n, 60 + 80);
}

TEST_F(StageSceneTest, AGameOverRestartsAtTheCheckpointWithFullGauges) {
    ASSERT_TRUE(start());
    playing();
    ActionScene& s = *scene();
    // The restart keeps the same player object, so this reference is still good for the checks
    // after it.
    suiryo::action::player::Player& kaya = *s.objectManager->player;
    frames(30);
    // Far more than her 100 points of life, so one hit is enough.
    kaya.takeDamage(1000, 0, 0, 0);
    int n = 0;
    while (!(s.flags & ActionScene::ENDING) && n < 600) {
        frame();
        ++n;
    }
    ASSERT_TRUE(s.flags & ActionScene::ENDING) << "no game over";
    // Read before the fade, so that the comparison below covers only what was slept during the
    // ending.
    const std::uint64_t slept = game->clock().slept();
    n = 0;
    while ((s.flags & ActionScene::ENDING) && n < 100) {
        frame();
        ++n;
    }
    EXPECT_EQ(n, 50) << "the first fade step ran with the game over";
    EXPECT_EQ(s.flags, ActionScene::FADING_IN | ActionScene::PLAYING);
    EXPECT_GE(game->clock().slept() - slept, 1000u);
    EXPECT_EQ(kaya.life, 100);
    EXPECT_EQ(kaya.x, 32);
    EXPECT_TRUE(kaya.facingRight);
    EXPECT_EQ(s.lifeGauge->value, s.lifeGauge->maximum);
    // -1 is the trail at rest: the refilled gauge must not go on draining from the death.
    EXPECT_EQ(s.lifeGauge->trailValue, -1);
    EXPECT_EQ(currentId(), 6);
}

TEST_F(StageSceneTest, StageTwoClearsInMapTwentyWithoutEnemies) {
    ASSERT_TRUE(start(7));
    playing();
    ActionScene& s = *scene();
    EXPECT_EQ(s.objectManager->player->x, 416);
    // Having no enemies is not enough while the player is still outside map 20.
    EXPECT_FALSE(s.isCleared());
    // Walk right until the map changes.
    int n = 0;
    while (!(s.flags & ActionScene::ENDING) && n < 600) {
        frame(kRight);
        ++n;
    }
    EXPECT_TRUE(s.flags & ActionScene::ENDING);
    EXPECT_EQ(s.stage->currentMap->id, 20);
}

// Any enemy left in map 20, waiting or active, keeps stage 2 going.
TEST_F(StageSceneTest, StageTwoIsNotClearedWhileMapTwentyHoldsAnEnemy) {
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "waiting");
        // The game of the first pass must be gone before the second one starts.
        game.reset();
        ASSERT_TRUE(start(7));
        playing();
        ActionScene& s = *scene();
        auto& m = *s.objectManager;
        int n = 0;
        // Stops on the very frame the map changes, so the enemy can be added before a later frame
        // finds map 20 empty and ends the stage.
        while (s.stage->currentMap->id != 20 && n < 600) {
            frame(kRight);
            ++n;
        }
        ASSERT_EQ(s.stage->currentMap->id, 20);
        // Far below the view: it never wakes, nor meets the player.
        auto* left = new suiryo::action::testing::FakeEnemy();
        left->manager = &m;
        left->x = 400;
        left->y = 100000;
        left->frozen = true;
        (active ? m.active_enemy : m.enemy).push_back(left);
        frames(200);
        EXPECT_FALSE(s.flags & ActionScene::ENDING);
        EXPECT_FALSE(s.isCleared());
        auto& list = active ? m.active_enemy : m.enemy;
        // Still in the list it was put in, so the waiting and the active case are really tested
        // apart.
        ASSERT_EQ(list.size(), 1u);
        // The list is emptied along with the delete, before the next frame could walk over a
        // dangling pointer.
        delete list.front();
        list.clear();
        frame();
        EXPECT_TRUE(s.flags & ActionScene::ENDING);
    }
}

// Every playing frame the panel takes the player's skill points and the
// manager's combo, and the flower's pulse runs only while spirits flow in
// or when the flower is full, and stops while the liberation starts.
TEST_F(StageSceneTest, TheHudFollowsTheSkillPointsTheComboAndTheAbsorbing) {
    ASSERT_TRUE(start());
    playing();
    ActionScene& s = *scene();
    auto& m = *s.objectManager;
    auto& kaya = *m.player;
    kaya.skillPoints = 37;
    frame();
    EXPECT_EQ(s.skillGauge->value, 37);
    EXPECT_EQ(s.lifeGauge->value, 100);

    auto* hit = new suiryo::action::testing::FakeEnemy();
    hit->manager = &m;
    hit->x = 400;
    hit->y = 100000;
    hit->frozen = true;
    hit->flags = suiryo::action::obj::HIT;
    // The manager's combo comes from enemies in the HIT state, so this one enemy makes a combo of
    // 3.
    hit->hitCount = 3;
    m.active_enemy.push_back(hit);
    frame();
    EXPECT_EQ(s.comboDisplay->shownCount, 3);
    EXPECT_EQ(s.comboDisplay->state, suiryo::action::hud::ComboDisplay::COUNTING);
    EXPECT_EQ(s.comboDisplay->numbers[0]->digit, 3);
    delete hit;
    m.active_enemy.clear();

    const std::int32_t soak = game->app().getSetting().soak;
    struct Case {
        const char* name;
        std::int32_t flower;
        bool absorbing;
        std::int32_t level; // after 20 frames: an 11-frame wait, then 5 a frame
    };
    // 20 frames less the wait of 11 leave 9 steps of 5, which is 45. The full row comes last
    // because the liberation below needs the 1000 it leaves behind.
    const Case cases[] = {
        {"absorbing", 500, true, 45},
        {"absorbing nothing", 500, false, 0},
        {"full", 1000, false, 45},
    };
    for (const Case& c : cases) {
        // Each row starts the pulse from its beginning, or the level would depend on the row
        // before.
        s.flowerGauge->blinkWait = 0;
        s.flowerGauge->blinkLevel = 0;
        s.flowerGauge->blinkRising = true;
        m.spiritReceiver->flowerValue = c.flower;
        // A counter of -1 means no spirits are flowing in; 0 is the start of the flow.
        m.spiritReceiver->effectCounter = c.absorbing ? 0 : -1;
        frames(20, c.absorbing ? soak : 0);
        EXPECT_EQ(s.flowerGauge->blinkLevel, c.level) << c.name;
        frames(80); // the soak released; the pulse settles
    }

    ASSERT_EQ(m.spiritReceiver->flowerValue, 1000);
    // The pulse has to be under way here, otherwise the zeros expected after the press would prove
    // nothing.
    ASSERT_GT(s.flowerGauge->blinkLevel + s.flowerGauge->blinkWait, 0);
    frame(game->app().getSetting().liberate);
    int n = 0;
    ASSERT_NE(kaya.flags & suiryo::action::obj::LIBERATING, 0);
    EXPECT_TRUE(s.flowerGauge->blinkStopped);
    EXPECT_EQ(s.flowerGauge->blinkLevel, 0);
    EXPECT_EQ(s.flowerGauge->blinkWait, 0);
    // The pulse is held only while LIBERATING; once LIBERATED is set it may run again.
    while ((kaya.flags & suiryo::action::obj::LIBERATED) == 0 && n < 100) {
        frame();
        ++n;
    }
    ASSERT_NE(kaya.flags & suiryo::action::obj::LIBERATED, 0);
    EXPECT_FALSE(s.flowerGauge->blinkStopped);
}

TEST_F(StageSceneTest, TheMissionPictureThenTheStartPictureThenBothFadeOut) {
    ASSERT_TRUE(start());
    playing();
    ActionScene& s = *scene();
    // Counts the frames a picture stays in one state. At the limit it returns 400, which none of
    // the expected lengths matches.
    const auto count = [&](std::int32_t state, bool mission) {
        int n = 0;
        while ((mission ? s.missionParts : s.startParts)->state == state && n < 400) {
            frame();
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count(IParts::FADING_IN, true), 32);
    EXPECT_EQ(count(IParts::HOLDING, true), 30);
    EXPECT_TRUE(s.startParts->isHidden());
    frame(); // the mission reports itself finished: the start picture begins
    EXPECT_EQ(s.startParts->state, IParts::FADING_IN);
    // One less than the mission's 32, because the frame that began the start picture also ran its
    // first step.
    EXPECT_EQ(count(IParts::FADING_IN, false), 32 - 1);
    EXPECT_EQ(count(IParts::HOLDING, false), 90);
    frame();
    EXPECT_EQ(s.missionParts->state, IParts::FADING_OUT);
    EXPECT_EQ(s.startParts->state, IParts::FADING_OUT);
    EXPECT_EQ(count(IParts::FADING_OUT, false), 52);
    EXPECT_TRUE(s.missionParts->isHidden());
}

// A wipe: the cover closes over the still running stage, the screen shows
// its colour until the reveal, which opens on the stage again.
TEST_F(StageSceneTest, AWipeCoversFillsAndReveals) {
    ASSERT_TRUE(start());
    playing();
    ActionScene& s = *scene();
    // false makes the effect a cover and true, further down, a reveal. The scene is handed the
    // effect, and the test does not delete it.
    auto* cover = new lae::adv::effect::FadeEffect(false, 25);
    cover->setColor(llib::awt::Color(0, 0, 0, 255));
    s.startScreenEffect(cover);
    // From play alone a cover leaves both bits set; the cover runs first.
    EXPECT_EQ(s.flags, ActionScene::PLAYING | ActionScene::COVERING | ActionScene::REVEALING);
    int n = 0;
    while (!s.fillScreen && n < 100) {
        frame();
        ++n;
    }
    ASSERT_TRUE(s.fillScreen);
    // The fill takes the cover's colour, so the last covered picture and the filled screen look
    // the same.
    EXPECT_EQ(s.fillColor.toARGB(), 0xFF000000u);
    frame();
    EXPECT_EQ(pixel(400, 100), 0xFF000000u) << "filled between the effects";
    auto* reveal = new lae::adv::effect::FadeEffect(true, 25);
    reveal->setColor(llib::awt::Color(0, 0, 0, 255));
    s.startScreenEffect(reveal);
    // After a cover has run, the second effect sets only REVEALING, and starting it ends the fill.
    EXPECT_EQ(s.flags, ActionScene::PLAYING | ActionScene::REVEALING);
    EXPECT_FALSE(s.fillScreen);
    n = 0;
    while (s.flags != ActionScene::PLAYING && n < 100) {
        frame();
        ++n;
    }
    EXPECT_EQ(s.flags, ActionScene::PLAYING);
    frame();
    EXPECT_EQ(pixel(400, 100), kBackground);
}

// A missing file ends the creation with its box, and the scene list reports
// the stage as not made instead of playing a stage without its parts.
TEST_F(StageSceneTest, AMissingFileEndsTheCreationWithItsBox) {
    struct Case {
        const char* file;
        const char16_t* named;
    } cases[] = {{"image/clear.ltx", u"clear.ltx"},
                 {"sound/herb_stage.mid", u"herb_stage.mid"},
                 {"data/tokoyo_stage1.dat", u"tokoyo_stage1.dat"},
                 {"image/kaya_wait.ltx", u"kaya_wait.ltx"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        game.reset();
        testsupport::boxes().clear();
        // Writes the full content again, which brings back the file removed for the previous row.
        writeStageContent(dir);
        std::filesystem::remove(c.file);
        // start() must leave the content as it is, or the removed file would be there again.
        EXPECT_THROW((void)start(6, 0, false), llib::excp::Exception);
        const auto& records = testsupport::boxes().records();
        ASSERT_FALSE(records.empty());
        // The first box is the one that counts: it has to come from the scene's creation and name
        // the missing file.
        EXPECT_EQ(records.front().caption, u"ActionScene::create()");
        EXPECT_NE(records.front().text.find(c.named), std::u16string::npos);
    }
}

// Slimes tackle the fallen player until the screen is black; the restart
// deletes them before their tackles, so no slime touches a freed tackle
// (the sanitizer run would report it).
TEST_F(StageSceneTest, AGameOverAmongTacklingSlimesRestartsCleanly) {
    ASSERT_TRUE(start(6, 1));
    playing();
    ActionScene& s = *scene();
    // One hit ends it, and the life gauge already shows the one point left,
    // so the game over follows the death sequence at once.
    s.objectManager->player->life = 1;
    (void)s.lifeGauge->setValue(1);
    s.lifeGauge->mode = suiryo::action::hud::LifeGauge::IDLE;
    s.lifeGauge->trailValue = -1;
    int n = 0;
    bool tackling = false;
    // PLAYING together with FADING_IN comes back only with the restart, since playing() has
    // already passed the opening fade.
    while (s.flags != (ActionScene::FADING_IN | ActionScene::PLAYING) && n < 3000) {
        // Looked at before each frame, because the restart empties the list and a later look would
        // find no tackle.
        tackling = tackling || !s.objectManager->attack_enemy.empty();
        frame();
        ++n;
    }
    ASSERT_LT(n, 3000) << "no game over";
    EXPECT_TRUE(tackling);
    EXPECT_EQ(s.objectManager->player->life, 100);
    EXPECT_TRUE(s.objectManager->attack_enemy.empty());
    // Longer than the 51 frames of the fade-in, so the new slime also gets frames of real play.
    frames(60);
    // The slime may be waiting or already awake, so either list will do.
    EXPECT_FALSE(s.objectManager->enemy.empty() && s.objectManager->active_enemy.empty())
        << "the map's slime is back";
}

} // namespace
} // namespace stagetest
