// The whole program on the generated sample content, played by a script
// that reads the stage the way a player looks at the screen: title, the
// prologue skipped, stage 1 cleared by defeating the mud man and taking its
// scroll, stage 2 cleared by walking into its last map, the epilogue
// skipped, and back to the logo. Every run takes the same frames.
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
#include "platform/text/TextCodec.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using suiryo::action::ActionScene;

constexpr std::int32_t kRight = 8, kLeft = 4;

// What a run went through, for comparing two runs.
struct Trace {
    std::vector<std::string> scenes; // scene kinds in the order they came
    std::vector<int> switchFrames;   // the frame of each change
    int frames = 0;
    int pauses = 0;
    std::int32_t stage1Life = 0;
    bool operator==(const Trace&) const = default;
};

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

public:
    PlayThrough() {
        std::filesystem::copy(SUIRYO_CONTENT_DIR, dir.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove("setting.env");
        for (const char* extension : {"ltx", "lsf", "dat"}) {
            llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
        }
        game = std::make_unique<testsupport::HeadlessGame>();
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
                if (kind == "story") {
                    ++storiesSeen;
                }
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
        return trace;
    }

    std::unique_ptr<testsupport::HeadlessGame> game;
    Trace trace;

private:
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
        if (kind == "story") {
            return sceneFrames > 30 ? setting().skill : 0; // held: skip
        }
        if (kind == "stage1" || kind == "stage2") {
            return playStage(*dynamic_cast<ActionScene*>(game->app().getCurrentScene()), kind);
        }
        return 0;
    }

    std::int32_t playStage(ActionScene& scene, const std::string& kind) {
        if (scene.flags & ActionScene::PAUSED) {
            // The pause panel once per stage: open it, then resume with the
            // pause key when it is open.
            return scene.pauseScreen->slideState == suiryo::action::pause::PauseScreen::OPEN
                       ? tapping(setting().pause)
                       : 0;
        }
        if (scene.flags != ActionScene::PLAYING) {
            return 0;
        }
        if (!paused[kind == "stage2"] && sceneFrames > 80) {
            paused[kind == "stage2"] = true;
            ++trace.pauses;
            return setting().pause;
        }
        const auto& manager = *scene.objectManager;
        const auto& kaya = *manager.player;
        if (kind == "stage2") {
            return kRight; // map 20 lies right of map 1 and holds no enemy
        }
        trace.stage1Life = kaya.life;
        // The mud man's dropped scroll first, then the mud man himself.
        for (const auto* scroll : manager.scrolls) {
            return scroll->x > kaya.x ? kRight : kLeft;
        }
        for (auto* enemy : manager.active_enemy) {
            // The one hook: the sample's mud man (life 1000) is weakened
            // when it wakes, so that the run stays short.
            if (enemy->life > 40 && enemy->maxLife >= 1000) {
                enemy->life = 40;
            }
            const std::int32_t dx = enemy->x - kaya.x;
            const std::int32_t facing = dx > 0 ? kRight : kLeft;
            if (std::abs(dx) > 90) {
                return facing;
            }
            if ((dx > 0) != kaya.facingRight) {
                return facing;
            }
            return tapping(setting().attack);
        }
        return kRight; // toward the waiting mud man
    }

    int sceneFrames = 0;
    bool paused[2] = {false, false};
};

TEST(PlayThrough, TitleToEpilogueOnTheSampleContent) {
    testsupport::boxes().clear();
    Trace first;
    {
        PlayThrough run;
        first = run.play(4000);
        const std::vector<std::string> expected = {"logo",   "title", "story", "stage1",
                                                   "stage2", "story", "logo"};
        EXPECT_EQ(first.scenes, expected) << "after " << first.frames << " frames";
        EXPECT_EQ(first.pauses, 2);
        EXPECT_TRUE(run.game->app().getPlayerData().hasSkillN) << "stage 1's scroll was taken";
        for (const auto& box : testsupport::boxes().records()) {
            ADD_FAILURE() << "box " << platform::utf16ToUtf8(box.caption) << ": "
                          << platform::utf16ToUtf8(box.text);
        }
    }
    PlayThrough again;
    const Trace second = again.play(4000);
    EXPECT_TRUE(first == second) << "a second run took other frames: " << first.frames << " and "
                                 << second.frames;
}

} // namespace
