// The program's entry: registers the content scrambling value, runs the
// game, and reports a library exception that ends it.
#include "foundation/excp/Exception.h"
#include "foundation/manager/GlobalObject.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "foundation/util/LMessageBox.h"
#include "framework/dialog/MessageCloseDialog.h"
#include "game/Application.h"
#include "platform/graphics/DeviceFactory.h"
#include "platform/input/Input.h"
#include "platform/window/SdlWindow.h"

int main() {
    using llib::security::PasswordStore;
    for (const char* extension : {"ltx", "lsf", "dat"}) {
        PasswordStore::put(extension, llib::security::kContentScrambleValue);
    }
    try {
        platform::gfx::SoftwareDeviceFactory devices;
        suiryo::PlatformServices services;
        services.window = std::make_unique<platform::SdlWindow>();
        services.createInputSystem = &platform::createSdlInputSystem;
        services.direct3D = &devices;
        suiryo::applicationMain(std::move(services));
        llib::manager::GlobalObjectRegistry::getInstance().deleteAll();
        llib::manager::GlobalObjectRegistry::destroyInstance();
    } catch (const llib::excp::Exception& e) {
        llib::util::LMessageBox::error(u"致命的なエラーが発生しました。", e.getMessage());
        // A quit confirmation may still show: no box outlives the program.
        if (llib::dialog::MessageCloseDialog::exists()) {
            llib::dialog::MessageCloseDialog::getInstance().dismiss();
        }
    }
    return 0;
}
