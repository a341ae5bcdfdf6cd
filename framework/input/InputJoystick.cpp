/*
 * Opens a controller and folds its axes and buttons into the mask that InputRepeat::update hands
 * to the repeat records. A missing controller is an ordinary false, while a failed search throws,
 * which lets the factory tell the two apart.
 */
#include "framework/input/InputJoystick.h"

#include "foundation/excp/Exception.h"
#include "platform/input/Input.h"

namespace llib::dxt::event {

InputJoystick::InputJoystick() = default;
InputJoystick::~InputJoystick() = default;

bool InputJoystick::setup(platform::InputSystem* system, platform::WindowHandle window) {
    directInput = system;
    if (!system) {
        return false;
    }
    switch (system->openFirstJoystick(window, device)) {
    case platform::DeviceStatus::Opened:
        return true;
    case platform::DeviceStatus::Failed:
        device.reset();
        throw excp::CanNotConnectException(u"EnumDeviceに失敗しました…");
    case platform::DeviceStatus::NotFound:
        break;
    }
    device.reset();
    return false;
}

std::int32_t InputJoystick::poll() {
    if (!device) {
        return -1;
    }
    platform::JoystickState state;
    if (!device->read(state)) {
        // With no bit set, the repeat records take their buttons as released.
        return 0;
    }
    std::int32_t mask = 0;
    // Both limits are exclusive: 500 is still centred, 501 gives 0x8.
    if (state.x < -500) {
        mask |= 0x4;
    } else if (state.x > 500) {
        mask |= 0x8;
    }
    if (state.y < -500) {
        mask |= 0x1;
    } else if (state.y > 500) {
        mask |= 0x2;
    }
    for (std::size_t i = 0; i < state.buttons.size(); ++i) {
        if (state.buttons[i]) {
            // Button 0 gives 0x10, button 9 gives 0x2000.
            mask |= 0x10 << i;
        }
    }
    return mask;
}

} // namespace llib::dxt::event
