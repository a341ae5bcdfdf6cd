// A real stage frame: stage 1 of the generated sample content with Kaya and
// the mud man on screen, one pass of the program's frame loop per iteration
// (the stage scene's update with its objects, its draw through the drawing
// context into the software device, and the present), over the headless
// platform: a fake window, scripted input and a fake clock, so that the
// pacing never sleeps.
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/input/InputKeyboard.h"
#include "game/Application.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/player/Player.h"
#include "game/action/scene/ActionScene.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/graphics/DeviceFactory.h"
#include "platform/input/ScriptedInput.h"
#include "platform/time/Clock.h"
#include "platform/window/FakeWindow.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The program over the headless platform in a copy of the sample content.
class HeadlessRun {
public:
    HeadlessRun()
        : dir(fs::temp_directory_path() / ("suiryo-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::copy(SUIRYO_CONTENT_DIR, dir, fs::copy_options::recursive);
        fs::remove(dir / "setting.env");
        previous = fs::current_path();
        fs::current_path(dir);
        for (const char* extension : {"ltx", "lsf", "dat"}) {
            llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
        }
        platform::setClock(&clock);
        platform::audio::setAudioBackend(&audio);
        suiryo::PlatformServices services;
        auto fake = std::make_unique<platform::FakeWindow>();
        fake->setScreenSize({1280, 1024});
        services.window = std::move(fake);
        services.direct3D = &devices;
        services.createInputSystem = [this] {
            auto system = std::make_unique<platform::ScriptedInputSystem>();
            input = system.get();
            return system;
        };
        app = std::make_unique<suiryo::Application>(std::move(services));
    }
    ~HeadlessRun() {
        app->tearDown();
        app.reset();
        platform::audio::setAudioBackend(nullptr);
        platform::setClock(nullptr);
        fs::current_path(previous);
        fs::remove_all(dir);
    }

    // One frame with the buttons of `mask` held for every poll of it.
    bool frame(std::int32_t mask = 0) {
        input->script().keys.clear();
        platform::KeyState state{};
        for (const auto& key : llib::dxt::event::InputKeyboard::keys()) {
            if (mask & key.mask) {
                state[static_cast<std::size_t>(key.code)] = 0x80;
            }
        }
        for (int i = 0; i < 8; ++i) {
            input->pushKeyState(state);
        }
        return app->frame();
    }

    // Through the logo, the title menu and the skipped prologue into the
    // playing stage 1; null when it did not get there.
    suiryo::action::ActionScene* enterStage() {
        if (!app->startUp()) {
            return nullptr;
        }
        const suiryo::Setting& setting = app->getSetting();
        for (int i = 0; i < 2000; ++i) {
            auto* stage = dynamic_cast<suiryo::action::ActionScene*>(app->getCurrentScene());
            if (stage && stage->flags == suiryo::action::ActionScene::PLAYING) {
                return stage;
            }
            // Decide on the title every other frame, skip held in the story.
            const std::int32_t mask = stage ? 0 : (i % 2 ? setting.attack : 0) | setting.skill;
            if (!frame(i > 170 ? mask : 0)) {
                return nullptr;
            }
        }
        return nullptr;
    }

    fs::path dir;
    fs::path previous;
    platform::FakeClock clock{1000};
    platform::audio::HeadlessAudioBackend audio;
    platform::gfx::SoftwareDeviceFactory devices;
    platform::ScriptedInputSystem* input = nullptr;
    std::unique_ptr<suiryo::Application> app;
};

void BM_ActionStageFrame(benchmark::State& state) {
    HeadlessRun run;
    suiryo::action::ActionScene* stage = run.enterStage();
    if (!stage) {
        state.SkipWithError("stage 1 of the sample content did not start");
        return;
    }
    // Walk right until the mud man wakes: Kaya and an enemy on screen.
    for (int i = 0; i < 300 && stage->objectManager->active_enemy.empty(); ++i) {
        (void)run.frame(8);
    }
    if (stage->objectManager->active_enemy.empty()) {
        state.SkipWithError("no enemy on screen");
        return;
    }
    suiryo::action::player::Player& kaya = *stage->objectManager->player;
    for (auto _ : state) {
        // Kaya keeps her life, so the measured frames stay play frames.
        kaya.life = 100;
        if (!run.frame() || run.app->getCurrentScene() != stage) {
            state.SkipWithError("the stage ended");
            break;
        }
    }
    state.counters["enemies"] = static_cast<double>(stage->objectManager->active_enemy.size());
    state.counters["flags"] = stage->flags;
}
BENCHMARK(BM_ActionStageFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
