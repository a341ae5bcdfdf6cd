#pragma once

#include "framework/input/InputRepeat.h"

#include <memory>
#include <span>

namespace platform {
class KeyboardDevice;
}

namespace llib::dxt::event {

// The keyboard: arrows or numeric pad 8/2/4/6 for the directions; Z X C V A
// S, right Ctrl, Return, Space and Escape for the ten buttons.
class InputKeyboard final : public InputRepeat {
public:
    struct Key {
        int code; // DirectInput key code
        std::int32_t mask;
    };
    // Every key the mask is built from, with its bit.
    static std::span<const Key> keys();

    InputKeyboard();
    ~InputKeyboard() override;

    // Error box captioned "InputKeyboard.setup()" and false when the
    // keyboard cannot be opened.
    [[nodiscard]] bool setup(platform::InputSystem* directInput,
                             platform::WindowHandle window) override;
    // -1 without a device; 0 when the state cannot be read (no focus).
    std::int32_t poll() override;

private:
    std::unique_ptr<platform::KeyboardDevice> device;
};

} // namespace llib::dxt::event
