// The whole program with both stages, lap after lap on the headless
// platform: logo, title, configuration (left unchanged), title, "start",
// the prologue skipped, both stages played through by the play-through's
// pilot with every number as the game has it, the epilogue skipped, round to
// the logo. Each lap starts the random generator afresh, as a new run of the
// program would. Each lap prints resident memory, the most sound buffers the mixer
// held and the most each stage held at once (textures of its cache, objects
// of its manager), and the buffers left at its end. From the third lap on
// (the first two differ by the scroll taken in the first) they must repeat
// and memory must stay flat.
// SUIRYO_SOAK_MINUTES sets the game time; without it three laps run.
#include "adventure/scene/AdventureScene.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/cache/TextureCache.h"
#include "framework/component/SelectGroup.h"
#include "framework/scene/LogoScene.h"
#include "game/action/enemy/Enemy.h"
#include "game/action/item/Item.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/player/Player.h"
#include "game/action/scene/ActionSceneTokoyo1.h"
#include "game/action/scene/ActionSceneTokoyo2.h"
#include "game/config/EasyConfigScene.h"
#include "game/menu/EasyMenuScene.h"
#include "platform/audio/AudioDevice.h"
#include "platform/random/Random.h"
#include "tests/game/action/scene/RoutePilot.h"
#include "tests/reliability/ContentTree.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace reliability {
namespace {

using suiryo::action::ActionScene;

constexpr std::int32_t kDown = 2;
constexpr int kLapFrameBudget = 60000;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasure = false;
#else
constexpr bool kMeasure = true;
#endif

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// The most a stage held at once during a lap.
struct StageHeld {
    std::size_t textures = 0;
    std::size_t objects = 0;
    bool operator==(const StageHeld&) const = default;
};

StageHeld heldBy(const ActionScene& scene) {
    StageHeld held;
    if (scene.textureCache) {
        held.textures = scene.textureCache->size();
    }
    if (const auto* m = scene.objectManager.get()) {
        held.objects = m->enemy.size() + m->active_enemy.size() + m->attack_player.size() +
                       m->attack_enemy.size() + m->attack_effect.size() + m->heal_item.size() +
                       m->scrolls.size() + m->sprits.size();
    }
    return held;
}

// The player's hands, as the play-through test plays the sample content.
class StagePlayer {
public:
    explicit StagePlayer(const suiryo::Setting& s) : setting(s) {}

    // The buttons of this frame; lapEnded on the logo after the epilogue.
    std::int32_t press(llib::dxt::Scene* scene, bool& lapEnded) {
        if (scene != last) {
            lapEnded = stories == 2 && dynamic_cast<llib::dxt::scene::LogoScene*>(scene);
            if (lapEnded) {
                stories = 0;
                configured = false;
                pilot.reset();
            }
            if (dynamic_cast<lae::adv::AdventureScene*>(scene)) {
                ++stories;
            }
            last = scene;
            inScene = 0;
        }
        const bool tap = ++inScene % 2 == 0;
        if (auto* title = dynamic_cast<suiryo::menu::EasyMenuScene*>(scene)) {
            if (inScene <= 120 || !tap) {
                return 0;
            }
            // The configuration screen first, then "start".
            const std::int32_t wanted = configured ? 0 : 1;
            return title->menu->index == wanted ? setting.attack : kDown;
        }
        if (auto* screen = dynamic_cast<suiryo::config::EasyConfigScene*>(scene)) {
            configured = true; // left unchanged by its last entry
            return inScene > 40 && tap ? (screen->menu->index == 4 ? setting.attack : kDown) : 0;
        }
        if (dynamic_cast<lae::adv::AdventureScene*>(scene)) {
            return inScene > 30 ? setting.skill : 0; // held: skip
        }
        if (auto* stage = dynamic_cast<ActionScene*>(scene)) {
            const bool second = dynamic_cast<suiryo::action::ActionSceneTokoyo2*>(scene) != nullptr;
            const StageHeld now = heldBy(*stage);
            held[second].textures = std::max(held[second].textures, now.textures);
            held[second].objects = std::max(held[second].objects, now.objects);
            if (!pilot) {
                pilot = std::make_unique<playtest::RoutePilot>(setting);
            }
            return pilot->frame(*stage, second);
        }
        return 0;
    }

    StageHeld held[2];

private:
    const suiryo::Setting& setting;
    llib::dxt::Scene* last = nullptr;
    int inScene = 0;
    int stories = 0;
    bool configured = false;
    std::unique_ptr<playtest::RoutePilot> pilot;
};

struct Lap {
    int frames = 0;
    double gameSeconds = 0.0;
    long rss = 0;
    std::size_t buffers = 0;
    StageHeld held[2];
    std::size_t leftover = 0;
};

void checkLap(int lap, const Lap& now, const Lap& previous) {
    std::printf("lap %d: %d frames, game time %.1f s, resident %ld kB (%+ld kB), at most %zu "
                "sound buffers; stage 1 at most %zu textures, %zu objects; stage 2 %zu "
                "textures, %zu objects; %zu buffers left\n",
                lap, now.frames, now.gameSeconds, now.rss, lap > 1 ? now.rss - previous.rss : 0,
                now.buffers, now.held[0].textures, now.held[0].objects, now.held[1].textures,
                now.held[1].objects, now.leftover);
    EXPECT_GT(now.held[0].textures, 0u) << "lap " << lap << " did not play stage 1";
    EXPECT_GT(now.held[1].textures, 0u) << "lap " << lap << " did not play stage 2";
    EXPECT_GT(now.held[0].objects, 0u) << "lap " << lap << " met no enemy in stage 1";
    if (lap >= 3) {
        EXPECT_LT(now.rss - previous.rss, 1024) << "lap " << lap;
        EXPECT_EQ(now.buffers, previous.buffers) << "lap " << lap;
        EXPECT_EQ(now.leftover, previous.leftover) << "lap " << lap;
        EXPECT_EQ(now.held[0], previous.held[0]) << "lap " << lap;
        EXPECT_EQ(now.held[1], previous.held[1]) << "lap " << lap;
    }
}

std::size_t leftoverBuffers(testsupport::HeadlessGame& game) {
    auto& device = game.app().getSoundManager().getDevice();
    return device.sound ? device.sound->mixer().bufferCount() : 0;
}

TEST(Soak, LapsThroughBothStagesStayFlat) {
    if (!kMeasure) {
        GTEST_SKIP() << "the soak runs in the ordinary build";
    }
    const ContentTree content;
    if (!content.available()) {
        GTEST_SKIP() << "content not generated";
    }
    for (const char* extension : {"ltx", "lsf", "dat"}) {
        llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
    }
    const char* minutesText = std::getenv("SUIRYO_SOAK_MINUTES");
    const double minutes = minutesText != nullptr ? std::atof(minutesText) : 0.0;
    testsupport::TempDir dir;
    content.lay("", "");
    testsupport::boxes().clear();
    testsupport::HeadlessGame game;
    ASSERT_TRUE(game.startUp());
    const std::uint32_t start = game.clock().now();
    platform::CrtRandom random;
    platform::setCrtRandom(&random);
    struct Restore {
        ~Restore() { platform::setCrtRandom(nullptr); }
    } restore;
    StagePlayer player(game.app().getSetting());
    Lap previous;
    int lap = 0;
    std::size_t buffers = 0;
    for (int frames = 0;; ++frames) {
        ASSERT_LT(frames, kLapFrameBudget) << "lap " << lap + 1 << " did not come round";
        bool lapEnded = false;
        const std::int32_t mask = player.press(game.app().getCurrentScene(), lapEnded);
        if (lapEnded) {
            ++lap;
            const Lap now{frames,  (game.clock().now() - start) / 1000.0, residentKb(),
                          buffers, {player.held[0], player.held[1]},      leftoverBuffers(game)};
            frames = 0;
            buffers = 0;
            checkLap(lap, now, previous);
            previous = now;
            player.held[0] = player.held[1] = StageHeld{};
            random.seed(1);
            if (lap >= 3 && (game.clock().now() - start) / 60000.0 >= minutes) {
                break;
            }
        }
        game.input().script().keys.clear();
        for (int i = 0; i < 8; ++i) {
            game.pressMask(mask);
        }
        ASSERT_TRUE(game.step()) << "the program ended in lap " << lap + 1;
        if (auto& device = game.app().getSoundManager().getDevice(); device.sound) {
            const std::int32_t fps = game.app().getFrameRateKeeper().fps;
            (void)device.sound->mixer().render(static_cast<std::size_t>(44100 / fps));
            buffers = std::max(buffers, device.sound->mixer().bufferCount());
        }
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

} // namespace
} // namespace reliability
