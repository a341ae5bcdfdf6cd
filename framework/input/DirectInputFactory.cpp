/*
 * Prefers a controller and falls back to the keyboard, opening either through the input system,
 * which setDirectInput must therefore supply first. Callers get a plain pointer that stays valid
 * only as long as the factory, since the factory keeps ownership.
 */
#include "framework/input/DirectInputFactory.h"

#include "foundation/excp/Exception.h"
#include "foundation/util/LMessageBox.h"
#include "framework/input/InputJoystick.h"
#include "framework/input/InputKeyboard.h"
#include "platform/input/Input.h"

namespace llib::dxt::event {

DirectInputFactory::DirectInputFactory() = default;

DirectInputFactory::~DirectInputFactory() {
    // A joystick holds a plain pointer to the input system, so the devices have to go before it.
    for (auto& device : devices) {
        device.reset();
    }
    devices.clear();
    directInput.reset();
}

void DirectInputFactory::setDirectInput(std::unique_ptr<platform::InputSystem> system) {
    directInput = std::move(system);
}

InputInterface* DirectInputFactory::createInputInterface(platform::WindowHandle window) {
    if (!directInput) {
        return nullptr;
    }
    std::unique_ptr<InputInterface> device;
    auto joystick = std::make_unique<InputJoystick>();
    try {
        if (joystick->setup(directInput.get(), window)) {
            device = std::move(joystick);
        } else if (reportMissingPad) {
            util::LMessageBox::padNotFound();
        }
    } catch (const excp::CanNotConnectException& e) {
        // A failed detection is reported but does not end the search: the keyboard is still tried
        // below.
        LString text(u"パッド検出中にエラーが起きました:");
        text.append(e.getMessage());
        util::LMessageBox::error(u"DirectInputFactory::createInputInterface()", text);
    }
    // Already empty when the joystick was chosen; otherwise this frees the unusable one before the
    // keyboard is opened.
    joystick.reset();
    if (!device) {
        auto keyboard = std::make_unique<InputKeyboard>();
        if (keyboard->setup(directInput.get(), window)) {
            device = std::move(keyboard);
        }
    }
    InputInterface* result = device.get();
    if (device) {
        devices.push_back(std::move(device));
    }
    return result;
}

} // namespace llib::dxt::event
