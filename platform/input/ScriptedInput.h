#pragma once

#include "platform/input/Input.h"

#include <deque>
#include <initializer_list>
#include <memory>

namespace platform {

// The headless input system: each read takes the next scripted state (all
// up once the script is used up). Devices share the script with the system,
// so a test keeps feeding it after the program opened its device.
class ScriptedInputSystem final : public InputSystem {
public:
    struct Script {
        std::deque<KeyState> keys;
        std::deque<JoystickState> pads;
        bool focus = true;
        bool failReads = false;
        int keyReads = 0;
        int padReads = 0;
    };

    ScriptedInputSystem();

    DeviceStatus openKeyboard(WindowHandle window, std::unique_ptr<KeyboardDevice>& out) override;
    DeviceStatus openFirstJoystick(WindowHandle window,
                                   std::unique_ptr<JoystickDevice>& out) override;

    // What the open calls answer: by default a keyboard and no controller.
    void setKeyboardStatus(DeviceStatus status) { keyboardStatus_ = status; }
    void setJoystickStatus(DeviceStatus status) { joystickStatus_ = status; }

    // One read with the given keys down.
    void pushKeys(std::initializer_list<int> dikCodes);
    void pushKeyState(const KeyState& state) { script_->keys.push_back(state); }
    void pushPad(const JoystickState& state) { script_->pads.push_back(state); }
    Script& script() { return *script_; }

private:
    std::shared_ptr<Script> script_;
    DeviceStatus keyboardStatus_ = DeviceStatus::Opened;
    DeviceStatus joystickStatus_ = DeviceStatus::NotFound;
};

} // namespace platform
