#pragma once

#include <cstdint>

namespace llib::dxt::event {

// The repeat record of one button.
struct ButtonRepeatState {
    explicit ButtonRepeatState(std::int32_t mask) : mask(mask) {}

    // Advances the record by one update with the polled mask.
    void advance(std::int32_t polled);
    // The button's state code; reading a release edge consumes it.
    std::int32_t state();

    bool down = false;
    // `down` before the last update in which the button was down.
    bool wasDown = false;
    std::int32_t mask;
    std::int32_t mode = 4;
    std::int32_t repeatCounter = 0;
    std::int32_t delayCounter = 0;
    std::int32_t repeatCount = 0;
    std::int32_t delay = 0;
    std::int32_t interval = 0;
    std::int32_t limit = 0;
};

} // namespace llib::dxt::event
