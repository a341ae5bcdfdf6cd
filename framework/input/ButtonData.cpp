/*
 * Keeps the button masks in one shared instance behind the static get and set, which turn 1-based
 * entries into array slots through a range check.
 */
#include "framework/input/ButtonData.h"

#include "foundation/excp/Exception.h"

namespace llib::dxt::event {

ButtonData::ButtonData() {
    for (std::size_t i = 0; i < masks.size(); ++i) {
        // Entry 1 starts as 0x10, entry 10 as 0x2000.
        masks[i] = 0x10 << i;
    }
}

std::size_t ButtonData::slot(std::int32_t index) {
    if (index < 1 || index > 10) {
        throw excp::ArrayIndexOutOfBoundsException(index - 1);
    }
    return static_cast<std::size_t>(index - 1);
}

std::int32_t ButtonData::get(std::int32_t index) {
    return getInstance().masks[slot(index)];
}

void ButtonData::set(std::int32_t index, std::int32_t mask) {
    getInstance().masks[slot(index)] = mask;
}

} // namespace llib::dxt::event
