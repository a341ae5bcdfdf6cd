#pragma once

#include "foundation/manager/Singleton.h"

#include <array>
#include <cstdint>

namespace llib::dxt::event {

// The ten configurable button masks, entries 1-10. Entry 1 is the decide
// button of the menus and the story scene, entries 2 and 3 the story scene's
// fast and skip buttons; the settings fill entries 1-7.
class ButtonData final : public manager::Singleton<ButtonData> {
public:
    // ArrayIndexOutOfBoundsException (index - 1) outside 1-10.
    static std::int32_t get(std::int32_t index);
    static void set(std::int32_t index, std::int32_t mask);

private:
    friend manager::Singleton<ButtonData>;
    ButtonData();
    static std::size_t slot(std::int32_t index);

    std::array<std::int32_t, 10> masks;
};

} // namespace llib::dxt::event
