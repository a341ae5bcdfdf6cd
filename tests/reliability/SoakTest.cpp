// The whole loop of the program, lap after lap, on the headless platform
// and faster than real time: logo, title, configuration (left unchanged),
// title, prologue and epilogue hurried through, and round again.
// After the first lap resident memory must stay flat (under 1 MB growth a
// lap) and no sound buffer (every loaded effect and stream holds one) or
// story picture may be left over.
// SUIRYO_SOAK_MINUTES sets the game time (./build.sh soak MINUTES); without
// it two laps run. It needs a process of its own (as ctest and build.sh run
// it): after other tests the allocator's first-lap growth lands in lap 2.
#include "adventure/scene/AdventureScene.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/component/SelectGroup.h"
#include "game/config/EasyConfigScene.h"
#include "game/menu/EasyMenuScene.h"
#include "platform/audio/AudioDevice.h"
#include "tests/reliability/ContentTree.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace reliability {
namespace {

constexpr std::int32_t kDown = 2, kZ = 16;
// A lap takes a few hundred frames; this many means the loop is stuck.
constexpr int kLapFrameBudget = 6000;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's quarantine holds freed memory: resident size says nothing.
constexpr bool kMeasureMemory = false;
#else
constexpr bool kMeasureMemory = true;
#endif

long residentKilobytes() {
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

// The player's hands: menu choices by reading the menus' selection, story
// texts hurried, one press per two frames.
class Player {
public:
    // The buttons for this frame; `lapEnded` is set on the first frame after
    // the epilogue.
    std::int32_t press(llib::dxt::Scene* scene, bool& lapEnded) {
        if (scene != last) {
            // After the epilogue the loop starts over at the logo.
            lapEnded = story && dynamic_cast<lae::adv::AdventureScene*>(scene) == nullptr;
            story = false;
            last = scene;
            inScene = 0;
        }
        const bool pressFrame = ++inScene % 2 == 0;
        if (auto* title = dynamic_cast<suiryo::menu::EasyMenuScene*>(scene)) {
            return inScene > 100 && pressFrame ? choose(title->menu->index, config ? 0 : 1) : 0;
        }
        if (auto* screen = dynamic_cast<suiryo::config::EasyConfigScene*>(scene)) {
            config = true;
            return inScene > 40 && pressFrame ? choose(screen->menu->index, 4) : 0;
        }
        if (dynamic_cast<lae::adv::AdventureScene*>(scene) != nullptr) {
            story = true;
            config = false;
            return pressFrame ? kZ : 0;
        }
        return 0;
    }

private:
    static std::int32_t choose(std::int32_t index, std::int32_t wanted) {
        return index == wanted ? kZ : kDown;
    }

    llib::dxt::Scene* last = nullptr;
    int inScene = 0;
    bool story = false;
    bool config = false;
};

// What is left at the end of a lap.
struct LapState {
    long rss = 0;
    std::size_t buffers = 0;
    std::size_t storyPictures = 0;
};

LapState stateOf(suiryo::Application& app) {
    LapState s;
    s.rss = residentKilobytes();
    auto& sounds = app.getSoundManager();
    if (sounds.getDevice().sound) {
        s.buffers = sounds.getDevice().sound->mixer().bufferCount();
    }
    const auto& list = app.getSceneList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (auto* story = dynamic_cast<lae::adv::AdventureScene*>(list.at(i))) {
            s.storyPictures += story->faceCache.size() + story->charaCache.size();
        }
    }
    return s;
}

TEST(Soak, LapsStayFlat) {
    // Since the stages follow the prologue this lap cannot come round;
    // Soak.LapsThroughBothStagesStayFlat runs it with both stages played.
    GTEST_SKIP() << "the lap now runs through the stages: see LapsThroughBothStagesStayFlat";
    if (!kMeasureMemory) {
        // Hundreds of drawn frames a lap are too slow unoptimised, and the
        // sanitizer's quarantine hides resident size: the laps run in the
        // ordinary build; the sanitizer build checks the routes.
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
    const int minimumLaps = 2;

    testsupport::TempDir dir;
    content.lay("", "");
    testsupport::boxes().clear();
    testsupport::HeadlessGame game;
    ASSERT_TRUE(game.startUp());
    const std::uint32_t start = game.clock().now();
    Player player;
    LapState first;
    LapState previous;
    int lap = 0;
    for (int frames = 0;; ++frames) {
        ASSERT_LT(frames, kLapFrameBudget) << "lap " << lap + 1 << " did not come round";
        bool lapEnded = false;
        const std::int32_t mask = player.press(game.app().getCurrentScene(), lapEnded);
        if (lapEnded) {
            ++lap;
            frames = 0;
            const LapState now = stateOf(game.app());
            const double gameSeconds = (game.clock().now() - start) / 1000.0;
            std::printf("lap %d: game time %.1f s, resident %ld kB (%+ld kB), %zu sound buffers, "
                        "%zu story pictures\n",
                        lap, gameSeconds, now.rss, lap > 1 ? now.rss - previous.rss : 0,
                        now.buffers, now.storyPictures);
            EXPECT_EQ(now.storyPictures, 0u) << "lap " << lap;
            if (lap == 1) {
                first = now;
            } else {
                EXPECT_LT(now.rss - previous.rss, 1024) << "lap " << lap;
                EXPECT_EQ(now.buffers, first.buffers) << "lap " << lap;
            }
            previous = now;
            if (lap >= minimumLaps && gameSeconds >= minutes * 60.0) {
                break;
            }
        }
        // Scenes read the keys once or twice a frame: no state is left over
        // for a later frame.
        game.input().script().keys.clear();
        game.pressMask(mask);
        game.pressMask(mask);
        ASSERT_TRUE(game.step()) << "the program ended in lap " << lap + 1;
        // The sound goes out as fast as the game runs: one frame's worth.
        if (auto& device = game.app().getSoundManager().getDevice(); device.sound) {
            const std::int32_t fps = game.app().getFrameRateKeeper().fps;
            (void)device.sound->mixer().render(static_cast<std::size_t>(44100 / fps));
        }
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

} // namespace
} // namespace reliability
