#pragma once

#include "framework/input/DirectInputFactory.h"
#include "framework/scene/FrameRateKeeper.h"
#include "framework/scene/SceneList.h"
#include "game/data/PlayerData.h"
#include "game/data/Setting.h"
#include "game/widget/SFrame.h"
#include "sound/SoundManager.h"

#include <functional>
#include <memory>

namespace platform {
class InputSystem;
class Window;
} // namespace platform

namespace platform::gfx {
class DeviceFactory;
}

namespace suiryo {

// The platform services a run is built on: real ones for the game, headless
// ones for tests.
struct PlatformServices {
    std::unique_ptr<platform::Window> window;
    // Made when the input system is created at start-up; answers null when
    // it cannot be made.
    std::function<std::unique_ptr<platform::InputSystem>()> createInputSystem;
    platform::gfx::DeviceFactory* direct3D = nullptr;
};

// The whole run: the long-lived objects as members, built in the order the
// program needs them and destroyed in reverse (input devices, scenes,
// window, ..., pacing), start-up, one frame-loop pass at a time, teardown.
class Application final {
public:
    explicit Application(PlatformServices services);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Registers the game's scenes (unless scenes were added to the list
    // already, as tests do), opens the window and its device,
    // chooses the input device and makes the first scene current. False
    // when there is nothing to run (no input device or no drawing device
    // could be set up).
    [[nodiscard]] bool startUp();
    // One pass of the frame loop; false when the loop ends.
    [[nodiscard]] bool frame();
    // What is saved at the end of a run; once only (a second call does
    // nothing).
    void tearDown();
    // Start-up, the frame loop until it ends, teardown. A library Exception
    // passes to the caller (nothing saved), unless a termination signal has
    // come: a run that is being ended from outside ends in order however
    // the pass it was in came out (a stage that left its load early cannot
    // be created, say).
    void run();

    widget::SFrame& getFrame() { return frame_; }
    llib::dxt::SceneList& getSceneList() { return sceneList; }
    llib::dxt::FrameRateKeeper& getFrameRateKeeper() { return keeper; }
    llib::dxt::Scene* getCurrentScene() const { return current; }
    llib::dxt::event::InputInterface* getInput() const { return input; }
    llib::sound::SoundManager& getSoundManager() { return soundManager; }
    Setting& getSetting() { return setting; }
    action::data::PlayerData& getPlayerData() { return playerData; }

private:
    void registerScenes();
    // Acts on the current scene's exit code; false when the loop ends.
    bool handleExitCode();

    PlatformServices services;
    llib::dxt::FrameRateKeeper keeper;
    llib::sound::SoundManager soundManager;
    // Before the window: the frame opens in the saved screen mode, and the
    // first scene finds the player's buttons in ButtonData.
    action::data::PlayerData playerData;
    Setting setting;
    widget::SFrame frame_;
    llib::dxt::SceneList sceneList;
    llib::dxt::event::DirectInputFactory inputFactory;
    llib::dxt::Scene* current = nullptr;
    llib::dxt::event::InputInterface* input = nullptr;
    bool tornDown = false;
};

// Start-up, the frame loop until the player quits, teardown. A library
// Exception passes to the caller.
void applicationMain(PlatformServices services);

// applicationMain inside the entry's handler for a library Exception, which
// is shown in the fatal-error box. True when the run ended normally, false
// after the fatal box (the caller then leaves the singletons alone).
[[nodiscard]] bool runProgram(PlatformServices services);

} // namespace suiryo
