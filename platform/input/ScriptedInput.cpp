#include "platform/input/ScriptedInput.h"

namespace platform {

namespace {

class ScriptedKeyboard final : public KeyboardDevice {
public:
    explicit ScriptedKeyboard(std::shared_ptr<ScriptedInputSystem::Script> script)
        : script_(std::move(script)) {}

    bool read(KeyState& state) override {
        state.fill(0);
        ++script_->keyReads;
        KeyState next{};
        if (!script_->keys.empty()) {
            next = script_->keys.front();
            script_->keys.pop_front();
        }
        if (!script_->focus || script_->failReads) {
            return false;
        }
        state = next;
        return true;
    }

private:
    std::shared_ptr<ScriptedInputSystem::Script> script_;
};

class ScriptedJoystick final : public JoystickDevice {
public:
    explicit ScriptedJoystick(std::shared_ptr<ScriptedInputSystem::Script> script)
        : script_(std::move(script)) {}

    bool read(JoystickState& state) override {
        state = {};
        ++script_->padReads;
        JoystickState next{};
        if (!script_->pads.empty()) {
            next = script_->pads.front();
            script_->pads.pop_front();
        }
        if (!script_->focus || script_->failReads) {
            return false;
        }
        state = next;
        return true;
    }

private:
    std::shared_ptr<ScriptedInputSystem::Script> script_;
};

} // namespace

ScriptedInputSystem::ScriptedInputSystem() : script_(std::make_shared<Script>()) {}

DeviceStatus ScriptedInputSystem::openKeyboard(WindowHandle, std::unique_ptr<KeyboardDevice>& out) {
    if (keyboardStatus_ == DeviceStatus::Opened) {
        out = std::make_unique<ScriptedKeyboard>(script_);
    }
    return keyboardStatus_;
}

DeviceStatus ScriptedInputSystem::openFirstJoystick(WindowHandle,
                                                    std::unique_ptr<JoystickDevice>& out) {
    if (joystickStatus_ == DeviceStatus::Opened) {
        out = std::make_unique<ScriptedJoystick>(script_);
    }
    return joystickStatus_;
}

void ScriptedInputSystem::pushKeys(std::initializer_list<int> dikCodes) {
    KeyState state{};
    for (int code : dikCodes) {
        state[static_cast<std::size_t>(code & 0xFF)] = 0x80;
    }
    script_->keys.push_back(state);
}

} // namespace platform
