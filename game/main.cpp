// The program's entry: registers the content scrambling value, runs the
// game over the real platform, and after a normal end deletes the
// process-wide singletons (a run that ended in the fatal-error box leaves
// them, as the original does).
#include "foundation/manager/GlobalObject.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "game/Application.h"
#include "platform/graphics/DeviceFactory.h"
#include "platform/input/Input.h"
#include "platform/window/SdlWindow.h"

int main() {
    using llib::security::PasswordStore;
    for (const char* extension : {"ltx", "lsf", "dat"}) {
        PasswordStore::put(extension, llib::security::kContentScrambleValue);
    }
    platform::gfx::SoftwareDeviceFactory devices;
    suiryo::PlatformServices services;
    services.window = std::make_unique<platform::SdlWindow>();
    services.createInputSystem = &platform::createSdlInputSystem;
    services.direct3D = &devices;
    if (suiryo::runProgram(std::move(services))) {
        llib::manager::GlobalObjectRegistry::getInstance().deleteAll();
        llib::manager::GlobalObjectRegistry::destroyInstance();
    }
    return 0;
}
