#include "bench/common/ContentGame.h"

#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/input/InputKeyboard.h"
#include "game/action/scene/ActionScene.h"
#include "game/menu/EasyMenuScene.h"
#include "tests/support/Headless.h"

#include <filesystem>

namespace testsupport {

platform::RecordingMessageBox& boxes() {
    static platform::RecordingMessageBox recorder;
    return recorder;
}

} // namespace testsupport

namespace bench {

namespace fs = std::filesystem;
using suiryo::action::ActionScene;

namespace {

// A run of the program shows its boxes to the recorder and reads the
// scrambled content; both are process-wide and set once.
bool prepareProcess() {
    platform::setMessageBoxBackend(&testsupport::boxes());
    for (const char* extension : {"ltx", "lsf", "dat"}) {
        llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
    }
    return true;
}

constexpr int kFrameLimit = 2000;

} // namespace

ContentGame::ContentDir::ContentDir() {
    static const bool prepared = prepareProcess();
    static_cast<void>(prepared);
    // "data" is made here, its contents linked, because the progress
    // file is written into it.
    const fs::path content(SUIRYO_CONTENT_DIR);
    for (const char* area : {"image", "script", "sound"}) {
        fs::create_directory_symlink(content / area, path() / area);
    }
    fs::create_directory(path() / "data");
    for (const fs::directory_entry& entry : fs::directory_iterator(content / "data")) {
        fs::create_symlink(entry.path(), path() / "data" / entry.path().filename());
    }
}

ContentGame::ContentGame(platform::gfx::DeviceFactory* devices) : game_(devices) {}

bool ContentGame::frame(std::int32_t mask) {
    platform::ScriptedInputSystem& input = game_.input();
    input.script().keys.clear();
    // The frame loop may poll more than once a frame: every poll sees the mask.
    for (int i = 0; i < 8; ++i) {
        game_.pressMask(mask);
    }
    return game_.step();
}

bool ContentGame::frames(int count) {
    for (int i = 0; i < count; ++i) {
        if (!frame()) {
            return false;
        }
    }
    return true;
}

bool ContentGame::toTitle() {
    if (!game_.startUp()) {
        return false;
    }
    for (int i = 0; i < kFrameLimit; ++i) {
        const auto* title = dynamic_cast<suiryo::menu::EasyMenuScene*>(app().getCurrentScene());
        if (title != nullptr && title->state == suiryo::menu::EasyMenuScene::kActive) {
            return true;
        }
        if (!frame()) {
            return false;
        }
    }
    return false;
}

ActionScene* ContentGame::toStage() {
    const suiryo::Setting& setting = app().getSetting();
    for (int i = 0; i < kFrameLimit; ++i) {
        auto* stage = dynamic_cast<ActionScene*>(app().getCurrentScene());
        if (stage != nullptr && stage->flags == ActionScene::PLAYING) {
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

} // namespace bench
