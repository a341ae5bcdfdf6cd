#pragma once

#include "platform/dialog/MessageBox.h"

#include <cstdint>

namespace platform {
class InputSystem;
}

namespace llib::dxt::event {

inline constexpr std::int32_t BUTTON_NONE = 0x1000;
inline constexpr std::int32_t BUTTON_PUSH = 0x1001;
inline constexpr std::int32_t BUTTON_RELEASE = 0x1002;

// The one input device of a run as the scenes see it: a 14-bit button mask
// (directions in the low four bits, ten buttons above) with a repeat record
// per button.
class InputInterface {
public:
    virtual ~InputInterface() = default;
    // Sets the repeat mode (0-4) and its parameters of one button.
    virtual void configure(std::int32_t mask, std::int32_t mode, std::int32_t interval,
                           std::int32_t delay, std::int32_t limit) = 0;
    // Opens the device through the input system; false when it cannot be used.
    [[nodiscard]] virtual bool setup(platform::InputSystem* directInput,
                                     platform::WindowHandle window) = 0;
    // The mask read from the device now; -1 without a device.
    virtual std::int32_t poll() = 0;
    // BUTTON_NONE, BUTTON_PUSH or BUTTON_RELEASE for one button.
    virtual std::int32_t getState(std::int32_t mask) = 0;
    // One poll, then one step of every repeat record.
    virtual void update() = 0;
};

} // namespace llib::dxt::event
