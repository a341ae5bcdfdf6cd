/*
 * Runs the real application on fake platform parts, one frame at a time. The constructor installs
 * the clock and audio backend and hands the services to the application; step and run then drive
 * its frame loop until it ends. The destructor tears the application down first and the singletons
 * and backends after it.
 */
#include "tests/support/HeadlessGame.h"

#include "framework/dialog/CloseDialogManager.h"
#include "framework/dialog/MessageCloseDialog.h"
#include "framework/input/ButtonData.h"
#include "framework/input/InputKeyboard.h"
#include "platform/graphics/PngWriter.h"
#include "tests/support/Headless.h"

namespace testsupport {

HeadlessGame::HeadlessGame(platform::gfx::DeviceFactory* devices) {
    platform::setClock(&clock_);
    platform::audio::setAudioBackend(&audio_);
    suiryo::PlatformServices services;
    auto window = std::make_unique<platform::FakeWindow>();
    // Ownership moves to the application, so a plain pointer is kept for the tests; it is valid
    // only while app_ lives.
    window_ = window.get();
    window_->setScreenSize({1280, 1024});
    services.window = std::move(window);
    services.direct3D = devices ? devices : &devices_;
    services.createInputSystem = [this] {
        auto system = std::make_unique<platform::ScriptedInputSystem>();
        input_ = system.get();
        return system;
    };
    app_ = std::make_unique<suiryo::Application>(std::move(services));
}

void releaseProgramSingletons() {
    // A run may end without having made a given singleton, so each is deleted only if it exists.
    if (llib::dialog::CloseDialogManager::exists()) {
        llib::dialog::CloseDialogManager::getInstance().deleteInstance();
    }
    if (llib::dialog::MessageCloseDialog::exists()) {
        llib::dialog::MessageCloseDialog::getInstance().deleteInstance();
    }
    if (llib::dxt::event::ButtonData::exists()) {
        llib::dxt::event::ButtonData::getInstance().deleteInstance();
    }
    platform::audio::setAudioBackend(nullptr);
    platform::setClock(nullptr);
}

HeadlessGame::~HeadlessGame() {
    boxes().release();
    app_->tearDown();
    app_.reset();
    releaseProgramSingletons();
}

bool HeadlessGame::step() {
    if (ended_) {
        return false;
    }
    ended_ = !app_->frame();
    return !ended_;
}

// The pass that ends the loop is not counted: if the third one ends it, run(10) answers 2.
int HeadlessGame::run(int n) {
    int ran = 0;
    while (ran < n && step()) {
        ++ran;
    }
    return ran;
}

// Builds a complete key state, so keys outside the mask are up and a mask of 0 lets go of
// everything. Needs startUp first, because input_ is null until then.
void HeadlessGame::pressMask(std::int32_t mask) {
    platform::KeyState state{};
    for (const auto& key : llib::dxt::event::InputKeyboard::keys()) {
        if (mask & key.mask) {
            state[static_cast<std::size_t>(key.code)] = 0x80;
        }
    }
    input_->pushKeyState(state);
}

std::uint32_t HeadlessGame::pixel(int x, int y) const {
    return app_->getFrame().getRenderer().getDevice()->backBuffer().pixel(x, y);
}

bool HeadlessGame::savePng(const std::string& path) const {
    return platform::gfx::savePng(app_->getFrame().getRenderer().getDevice()->backBuffer(), path);
}

} // namespace testsupport
