// The whole program on the generated sample content with every number as
// the game has it, played with the buttons by a pilot that reads the stage
// the way a player looks at the screen: title, the prologue skipped, both
// stages through every exit and door, a game over and its restart in each,
// all three scrolls, skills N and JN, a liberation, both mud men beaten, the
// epilogue paged through to its end, and back to the logo. Every run takes
// the same frames and shows the same pictures.
#include "adventure/scene/AdventureScene.h"
#include "foundation/excp/Exception.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/scene/LogoScene.h"
#include "game/action/enemy/Enemy.h"
#include "game/action/item/Item.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/map/Map.h"
#include "game/action/pause/PauseScreen.h"
#include "game/action/player/Player.h"
#include "game/action/scene/ActionSceneTokoyo1.h"
#include "game/action/scene/ActionSceneTokoyo2.h"
#include "game/action/stage/StageData.h"
#include "game/menu/EasyMenuScene.h"
#include "platform/random/Random.h"
#include "platform/text/TextCodec.h"
#include "tests/game/action/scene/RoutePilot.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using suiryo::action::ActionScene;

// What a run went through, for comparing two runs.
struct Trace {
    std::vector<std::string> scenes; // scene kinds in the order they came
    std::vector<int> switchFrames;   // the frame of each change
    int frames = 0;
    std::vector<std::uint32_t> pictures; // a checksum of the screen at each change
    int pauses = 0;
    playtest::PilotLog pilot;
    // Every edge exit and door of each stage's maps, as "stage:from>to".
    std::set<std::string> exits;
    bool operator==(const Trace&) const = default;
};

constexpr int kFrameLimit = 60000;
// Enough for the logo, the title, the skipped prologue and 600 frames of
// stage 1.
constexpr int kNoDeviceLimit = 1800;
// Some 40 000 frames a run: under the sanitizers one run takes nine minutes,
// so it plays in the ordinary build only (as the soak lap does).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlays = false;
#else
constexpr bool kPlays = true;
#endif

std::string kindOf(const llib::dxt::Scene* scene) {
    if (dynamic_cast<const llib::dxt::scene::LogoScene*>(scene)) {
        return "logo";
    }
    if (dynamic_cast<const suiryo::menu::EasyMenuScene*>(scene)) {
        return "title";
    }
    if (dynamic_cast<const suiryo::action::ActionSceneTokoyo1*>(scene)) {
        return "stage1";
    }
    if (dynamic_cast<const suiryo::action::ActionSceneTokoyo2*>(scene)) {
        return "stage2";
    }
    if (dynamic_cast<const lae::adv::AdventureScene*>(scene)) {
        return "story";
    }
    return "other";
}

class PlayThrough {
    // First: the working directory outlives the run, whose teardown writes
    // the settings and progress files.
    testsupport::TempDir dir;
    platform::CrtRandom random;

public:
    PlayThrough() {
        std::filesystem::copy(SUIRYO_CONTENT_DIR, dir.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove("setting.env");
        for (const char* extension : {"ltx", "lsf", "dat"}) {
            llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
        }
        // The generator as a freshly started program has it, whatever the
        // tests before drew.
        platform::setCrtRandom(&random);
        game = std::make_unique<testsupport::HeadlessGame>();
    }
    ~PlayThrough() {
        game.reset();
        platform::setCrtRandom(nullptr);
    }

    Trace play(int limit) {
        try {
            EXPECT_TRUE(game->startUp());
        } catch (const llib::excp::Exception& e) {
            ADD_FAILURE() << "start-up: " << platform::utf16ToUtf8(e.getMessage());
            return trace;
        }
        std::string last;
        int storiesSeen = 0;
        while (trace.frames < limit && !game->ended()) {
            const std::string kind = kindOf(game->app().getCurrentScene());
            if (kind != last) {
                trace.scenes.push_back(kind);
                trace.switchFrames.push_back(trace.frames);
                trace.pictures.push_back(screenSum());
                if (kind == "story") {
                    ++storiesSeen;
                }
                epilogue = kind == "story" && storiesSeen == 2;
                if (kind == "logo" && storiesSeen == 2) {
                    break; // round to the logo after the epilogue
                }
                last = kind;
                sceneFrames = 0;
            }
            try {
                frame(decide(kind));
            } catch (const llib::excp::Exception& e) {
                ADD_FAILURE() << "frame " << trace.frames << " in " << kind << ": "
                              << platform::utf16ToUtf8(e.getMessage());
                break;
            }
            ++sceneFrames;
            ++trace.frames;
        }
        if (pilot) {
            trace.pilot = pilot->log;
        }
        return trace;
    }

    std::unique_ptr<testsupport::HeadlessGame> game;
    Trace trace;
    std::unique_ptr<playtest::RoutePilot> pilot;

private:
    std::uint32_t screenSum() const {
        std::uint32_t sum = 0;
        for (int y = 0; y < 600; y += 3) {
            for (int x = 0; x < 800; x += 3) {
                sum = sum * 31u + game->pixel(x, y);
            }
        }
        return sum;
    }

    suiryo::Setting& setting() { return game->app().getSetting(); }

    void frame(std::int32_t mask) {
        auto& keys = game->input().script().keys;
        keys.clear();
        for (int i = 0; i < 8; ++i) {
            game->pressMask(mask);
        }
        (void)game->step();
    }

    // A button pressed every other frame (the menus and attacks want fresh
    // presses).
    std::int32_t tapping(std::int32_t mask) const { return sceneFrames % 2 ? mask : 0; }

    std::int32_t decide(const std::string& kind) {
        if (kind == "title") {
            return sceneFrames > 120 ? tapping(setting().attack) : 0;
        }
        if (kind == "story" && epilogue) {
            // Page by page to the end, however many pages it has.
            return sceneFrames > 30 ? tapping(setting().attack) : 0;
        }
        if (kind == "story") {
            return sceneFrames > 30 ? setting().skill : 0; // held: skip
        }
        if (kind == "stage1" || kind == "stage2") {
            return playStage(*dynamic_cast<ActionScene*>(game->app().getCurrentScene()), kind);
        }
        return 0;
    }

    std::int32_t playStage(ActionScene& scene, const std::string& kind) {
        if (!pilot) {
            pilot = std::make_unique<playtest::RoutePilot>(setting());
        }
        if (scene.flags & ActionScene::PAUSED) {
            // The pause panel once per stage: open it, then resume with the
            // pause key when it is open.
            return scene.pauseScreen->slideState == suiryo::action::pause::PauseScreen::OPEN
                       ? tapping(setting().pause)
                       : 0;
        }
        if (scene.flags == ActionScene::PLAYING && !paused[kind == "stage2"] && sceneFrames > 80) {
            paused[kind == "stage2"] = true;
            ++trace.pauses;
            return setting().pause;
        }
        if (noted.insert(kind).second) {
            noteExits(scene, kind == "stage2");
        }
        return pilot->frame(scene, kind == "stage2");
    }

    void noteExits(const ActionScene& scene, bool second) {
        for (const auto& m : scene.stage->maps) {
            for (int c = 0; c < m->columns; ++c) {
                for (int r = 0; r < m->rows; ++r) {
                    if (m->moveEvent(c, r) > 0) {
                        trace.exits.insert(std::to_string(second + 1) + ":" +
                                           std::to_string(m->id) + ">" +
                                           std::to_string(m->moveEvent(c, r)));
                    }
                }
            }
        }
    }

    int sceneFrames = 0;
    bool epilogue = false;
    std::set<std::string> noted;
    bool paused[2] = {false, false};
};

TEST(PlayThrough, TitleToEpilogueOnTheSampleContent) {
    if (!kPlays) {
        GTEST_SKIP() << "the play-through runs in the ordinary build";
    }
    testsupport::boxes().clear();
    Trace first;
    {
        PlayThrough run;
        first = run.play(kFrameLimit);
        const std::vector<std::string> expected = {"logo",   "title", "story", "stage1",
                                                   "stage2", "story", "logo"};
        EXPECT_EQ(first.scenes, expected) << "after " << first.frames << " frames";
        EXPECT_EQ(first.pauses, 2);
        const playtest::PilotLog& log = first.pilot;
        for (const std::string& trouble : log.troubles) {
            ADD_FAILURE() << trouble;
        }
        // Every exit and door of both stages was taken.
        const std::set<std::string> taken(log.moves.begin(), log.moves.end());
        for (const std::string& exit : first.exits) {
            EXPECT_EQ(taken.count(exit), 1u) << "never taken: " << exit;
        }
        EXPECT_FALSE(first.exits.empty());
        // The planned falls; the enemies may add more.
        EXPECT_GE(log.gameOvers[0], 1);
        EXPECT_GE(log.gameOvers[1], 1);
        EXPECT_GE(log.liberations, 1);
        EXPECT_TRUE(log.skillN);
        EXPECT_TRUE(log.skillJN);
        const auto& data = run.game->app().getPlayerData();
        EXPECT_TRUE(data.hasSkillN) << "stage 1's mud man dropped its scroll, and it was taken";
        EXPECT_TRUE(data.hasSkillJN) << "stage 2's scroll was taken";
        const auto scrolls = data.getItems();
        EXPECT_NE(std::find(scrolls.begin(), scrolls.end(), 352264), scrolls.end())
            << "stage 1's scroll was taken";
        for (const auto& box : testsupport::boxes().records()) {
            ADD_FAILURE() << "box " << platform::utf16ToUtf8(box.caption) << ": "
                          << platform::utf16ToUtf8(box.text);
        }
        std::printf("play-through: %d frames (%.1f s of game time)\n", first.frames,
                    first.frames / 60.0);
    }
    PlayThrough again;
    const Trace second = again.play(kFrameLimit);
    EXPECT_TRUE(first == second) << "a second run took other frames: " << first.frames << " and "
                                 << second.frames;
}

// A machine without a sound device: the device's one box at start-up, and
// then the logo, the title, the prologue and stage 1 as ever, silent, with
// no further box and the frames still coming well into the stage.
TEST(PlayThrough, WithoutASoundDeviceOneBoxAtStartThenSilentPlay) {
    testsupport::boxes().clear();
    PlayThrough run;
    run.game->audio().faults.create = true;
    constexpr int kStageFrames = 600;
    const Trace trace = run.play(kNoDeviceLimit);
    const std::vector<std::string> expected = {"logo", "title", "story", "stage1"};
    ASSERT_EQ(trace.scenes, expected) << "after " << trace.frames << " frames";
    EXPECT_FALSE(run.game->ended());
    EXPECT_GE(trace.frames - trace.switchFrames[3], kStageFrames);
    const auto records = testsupport::boxes().records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].caption, u"LDirectAudio::create()");
    EXPECT_EQ(records[0].text, u"DirectSoundインターフェースの生成に失敗しました。");
    for (std::size_t i = 1; i < records.size(); ++i) {
        ADD_FAILURE() << "box " << platform::utf16ToUtf8(records[i].caption) << ": "
                      << platform::utf16ToUtf8(records[i].text);
    }
}

} // namespace
