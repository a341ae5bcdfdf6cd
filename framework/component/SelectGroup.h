#pragma once

#include <cstdint>
#include <vector>

namespace llib::dxt {
class DirectGraphics;
}

namespace llib::dxt::cmp {

class SelectComponent;

// A menu of select components: the direction buttons move the selection
// (up/down when vertical, else left/right), wrapping, once per press; the
// decide button answers true once per press. Owns its components.
class SelectGroup {
public:
    explicit SelectGroup(bool vertical, std::int32_t index = 0);
    ~SelectGroup();
    SelectGroup(const SelectGroup&) = delete;
    SelectGroup& operator=(const SelectGroup&) = delete;

    // As the constructor, keeping the components.
    void reset(bool vertical, std::int32_t index);
    void setIndex(std::int32_t index);
    // Each component's `selected` = (its position = i).
    void select(std::int32_t i);
    void next();
    void previous();
    // One frame with the button mask; true on a new decide press.
    bool update(std::int32_t mask);
    void queueDrawAll(DirectGraphics* graphics);
    void setAlphaAll(std::int32_t alpha);
    // Takes ownership.
    void add(SelectComponent* component) { components.push_back(component); }

    bool vertical;
    bool previousHeld = false;
    bool nextHeld = false;
    bool decideHeld = false;
    std::int32_t index = 0;
    std::int32_t decideMask = 16;
    std::vector<SelectComponent*> components;
};

} // namespace llib::dxt::cmp
