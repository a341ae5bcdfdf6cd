/*
 * Runs the whole application without a real window, sound card or keyboard, in a temporary copy of
 * the content. The constructor prepares the directory, the process-wide clock and audio backend
 * and the services, then hands them to the application; each private frame call scripts the keys
 * and advances it once. toTitle does the start-up and so comes before toStage, which carries on
 * from the title. The surfaces made on the way are reported to followSurface by the device.
 */
#include "bench/memory/MemoryRun.h"

#include "bench/memory/HeldMemory.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/input/InputKeyboard.h"
#include "game/action/scene/ActionScene.h"
#include "game/menu/EasyMenuScene.h"
#include "platform/graphics/SoftwareDevice.h"
#include "platform/window/FakeWindow.h"

#include <unistd.h>

namespace bench::memory {

namespace fs = std::filesystem;
using suiryo::action::ActionScene;

namespace {

// The software device, telling the benchmark of every surface it makes.
class RecordingDevice final : public platform::gfx::SoftwareDevice {
public:
    std::unique_ptr<platform::gfx::Surface> createTexture(std::int32_t w, std::int32_t h) override {
        return follow(SoftwareDevice::createTexture(w, h), false);
    }
    std::unique_ptr<platform::gfx::Surface> createImageSurface(std::int32_t w,
                                                               std::int32_t h) override {
        return follow(SoftwareDevice::createImageSurface(w, h), true);
    }

private:
    static std::unique_ptr<platform::gfx::Surface>
    follow(std::unique_ptr<platform::gfx::Surface> made, bool image) {
        // A null result passes through unrecorded. Otherwise only the address is noted, ownership
        // goes on to the caller, and the 16 bytes are the guard counted with the pixels.
        if (made) {
            followSurface({made.get(), made->width(), made->height(),
                           static_cast<std::size_t>(made->pitch()) * made->height() + 16, image});
        }
        return made;
    }
};

// Frames for a scene's fade-in and its first sounds.
constexpr int kSettleFrames = 120;

} // namespace

// The kind is ignored, so whichever the application asks for, its surfaces are followed.
std::unique_ptr<platform::gfx::Device> RecordingDeviceFactory::create(platform::gfx::DeviceKind) {
    return std::make_unique<RecordingDevice>();
}

MemoryRun::MemoryRun()
    : dir_(fs::temp_directory_path() / ("suiryo-memory-" + std::to_string(::getpid()))) {
    // Clears what an earlier process with the same id may have left behind.
    fs::remove_all(dir_);
    fs::copy(SUIRYO_CONTENT_DIR, dir_, fs::copy_options::recursive);
    fs::remove(dir_ / "setting.env");
    // Kept for the destructor; from the next line on, relative paths resolve inside the copy.
    previous_ = fs::current_path();
    fs::current_path(dir_);
    for (const char* extension : {"ltx", "lsf", "dat"}) {
        llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
    }
    // The clock and the audio backend are members installed by address, so the destructor has to
    // withdraw them before they go.
    platform::setClock(&clock_);
    platform::audio::setAudioBackend(&audio_);
    suiryo::PlatformServices services;
    services.window = std::make_unique<platform::FakeWindow>();
    services.direct3D = &devices_;
    services.createInputSystem = [this] {
        auto system = std::make_unique<platform::ScriptedInputSystem>();
        // The application owns the input system; this plain pointer lets frame script it, and is
        // null until the application has called this function.
        input_ = system.get();
        return system;
    };
    app_ = std::make_unique<suiryo::Application>(std::move(services));
}

MemoryRun::~MemoryRun() {
    // The application goes first, while its clock, audio and directory are still there. The
    // working directory is restored before the copy is removed.
    app_->tearDown();
    app_.reset();
    platform::audio::setAudioBackend(nullptr);
    platform::setClock(nullptr);
    fs::current_path(previous_);
    fs::remove_all(dir_);
}

bool MemoryRun::frame(std::int32_t mask) {
    // Drops key states left from the last frame, so that this frame's mask alone is scripted.
    input_->script().keys.clear();
    platform::KeyState state{};
    for (const auto& key : llib::dxt::event::InputKeyboard::keys()) {
        if (mask & key.mask) {
            state[static_cast<std::size_t>(key.code)] = 0x80;
        }
    }
    // The same state is queued eight times, so several reads within one frame see the same keys.
    for (int i = 0; i < 8; ++i) {
        input_->pushKeyState(state);
    }
    return app_->frame();
}

bool MemoryRun::toTitle() {
    if (!app_->startUp()) {
        return false;
    }
    // Gives up after 2000 frames. The cast yields null for any other scene, and no keys are
    // pressed while waiting or settling.
    for (int i = 0; i < 2000; ++i) {
        auto* title = dynamic_cast<suiryo::menu::EasyMenuScene*>(app_->getCurrentScene());
        if (title != nullptr && title->state == suiryo::menu::EasyMenuScene::kActive) {
            for (int j = 0; j < kSettleFrames; ++j) {
                if (!frame(0)) {
                    return false;
                }
            }
            return true;
        }
        if (!frame(0)) {
            return false;
        }
    }
    return false;
}

ActionScene* MemoryRun::toStage() {
    const suiryo::Setting& setting = app_->getSetting();
    // Until the stage scene exists, even frames hold skill alone and odd frames skill with attack,
    // so attack is pressed anew each time. Once it exists no key is held, and the wait goes on
    // until its flags equal PLAYING exactly.
    for (int i = 0; i < 2000; ++i) {
        auto* stage = dynamic_cast<ActionScene*>(app_->getCurrentScene());
        if (stage != nullptr && stage->flags == ActionScene::PLAYING) {
            for (int j = 0; j < kSettleFrames; ++j) {
                if (!frame(0)) {
                    return nullptr;
                }
            }
            return stage;
        }
        // Decide on the title every other frame, skip held in the story.
        const std::int32_t mask = stage ? 0 : (i % 2 ? setting.attack : 0) | setting.skill;
        if (!frame(mask)) {
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace bench::memory
