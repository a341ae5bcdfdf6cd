/*
 * Plays back queued input states in place of real devices. The system and the devices it opens
 * share one script, so states pushed after opening still reach them, and a device keeps the script
 * alive on its own. Keyboard and controller use the same read routine, each with its own queue and
 * read counter.
 */
#include "platform/input/ScriptedInput.h"

namespace platform {

namespace {

// One poll of a scripted device: the next scripted state is used up by
// every read, and delivered only while the window has focus and reads work.
template <typename State, typename Queue>
bool readScripted(const ScriptedInputSystem::Script& script, Queue& queue, int& reads,
                  State& state) {
    // Cleared first, so a failed read never leaves the previous poll's keys in the caller's state.
    state = State{};
    ++reads;
    State next{};
    // An empty queue is not a failure: the read delivers a state with nothing pressed.
    if (!queue.empty()) {
        next = queue.front();
        queue.pop_front();
    }
    // Tested after the pop: with states A and B queued, a read without focus loses A, and the next
    // one with focus gets B.
    if (!script.focus || script.failReads) {
        return false;
    }
    state = next;
    return true;
}

class ScriptedKeyboard final : public KeyboardDevice {
public:
    explicit ScriptedKeyboard(std::shared_ptr<ScriptedInputSystem::Script> script)
        : script_(std::move(script)) {}

    bool read(KeyState& state) override {
        return readScripted(*script_, script_->keys, script_->keyReads, state);
    }

private:
    std::shared_ptr<ScriptedInputSystem::Script> script_;
};

class ScriptedJoystick final : public JoystickDevice {
public:
    explicit ScriptedJoystick(std::shared_ptr<ScriptedInputSystem::Script> script)
        : script_(std::move(script)) {}

    bool read(JoystickState& state) override {
        return readScripted(*script_, script_->pads, script_->padReads, state);
    }

private:
    std::shared_ptr<ScriptedInputSystem::Script> script_;
};

} // namespace

ScriptedInputSystem::ScriptedInputSystem() : script_(std::make_shared<Script>()) {}

// `out` is set only when the status is Opened; otherwise it keeps what it held.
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
        // The mask keeps the index inside the 256 bytes: 0x1C8 would land on 0xC8.
        state[static_cast<std::size_t>(code & 0xFF)] = 0x80;
    }
    script_->keys.push_back(state);
}

} // namespace platform
