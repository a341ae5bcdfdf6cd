/*
 * Holds one repeat record per button and drives them from the poll of the derived device. Each
 * update takes a single poll, so that all records judge the same moment; getState then answers
 * from the records without touching the device.
 */
#include "framework/input/InputRepeat.h"

namespace llib::dxt::event {

namespace {
std::int32_t notNegative(std::int32_t v) {
    return v < 0 ? 0 : v;
}
} // namespace

InputRepeat::InputRepeat() {
    for (int bit = 0; bit < 14; ++bit) {
        // Keys run from 0x1 to 0x2000. A combined mask such as 0x3 finds no record.
        records.emplace(1 << bit, ButtonRepeatState(1 << bit));
    }
}

void InputRepeat::configure(std::int32_t mask, std::int32_t mode, std::int32_t interval,
                            std::int32_t delay, std::int32_t limit) {
    const auto it = records.find(mask);
    if (it == records.end()) {
        return;
    }
    ButtonRepeatState& r = it->second;
    r.mode = mode;
    r.delay = notNegative(delay);
    r.limit = notNegative(limit);
    // Mode 0 pushes while the counter is 1, so it must be able to move on to 2; an interval of 1
    // would push on every held update.
    r.interval = mode == 0 ? 2 : notNegative(interval);
}

std::int32_t InputRepeat::getState(std::int32_t mask) {
    const auto it = records.find(mask);
    return it == records.end() ? BUTTON_NONE : it->second.state();
}

void InputRepeat::update() {
    const std::int32_t polled = poll();
    for (auto& [mask, r] : records) {
        r.advance(polled);
    }
}

const ButtonRepeatState* InputRepeat::record(std::int32_t mask) const {
    const auto it = records.find(mask);
    return it == records.end() ? nullptr : &it->second;
}

} // namespace llib::dxt::event
