#pragma once

#include "framework/input/InputRepeat.h"

#include <memory>

namespace platform {
class JoystickDevice;
}

namespace llib::dxt::event {

// The first game controller: its two main axes beyond half deflection for
// the directions (the negative side wins), its first ten buttons.
class InputJoystick final : public InputRepeat {
public:
    InputJoystick();
    ~InputJoystick() override;

    // False when no controller is attached; CanNotConnectException
    // "EnumDeviceに失敗しました…" when the controllers cannot be listed.
    [[nodiscard]] bool setup(platform::InputSystem* directInput,
                             platform::WindowHandle window) override;
    // -1 without a device; 0 when the state cannot be read (no focus).
    std::int32_t poll() override;

private:
    platform::InputSystem* directInput = nullptr;
    std::unique_ptr<platform::JoystickDevice> device;
};

} // namespace llib::dxt::event
