/*
 * Keeps one component of a list selected and turns a button mask into moves and decisions. update
 * compares each button with its held flag from the call before, so only the change from up to down
 * counts, and next and previous pass the new index on to select. Adding a component does not
 * select it, so setIndex has to run once the components are in.
 */
#include "framework/component/SelectGroup.h"

#include "foundation/util/VectorUtil.h"
#include "framework/component/SelectComponent.h"

namespace llib::dxt::cmp {

namespace {

constexpr std::int32_t kUp = 1;
constexpr std::int32_t kDown = 2;
constexpr std::int32_t kLeft = 4;
constexpr std::int32_t kRight = 8;

} // namespace

SelectGroup::SelectGroup(bool vertical, std::int32_t index) : vertical(vertical) {
    reset(vertical, index);
}

SelectGroup::~SelectGroup() {
    util::deleteAll(components);
}

void SelectGroup::reset(bool newVertical, std::int32_t newIndex) {
    vertical = newVertical;
    // A button still down at the next update therefore counts as a new press.
    previousHeld = nextHeld = decideHeld = false;
    decideMask = 16;
    index = newIndex;
    select(index);
}

void SelectGroup::setIndex(std::int32_t newIndex) {
    index = newIndex;
    select(index);
}

void SelectGroup::select(std::int32_t i) {
    for (std::size_t k = 0; k < components.size(); ++k) {
        // An i outside the list clears every mark.
        components[k]->selected = static_cast<std::int32_t>(k) == i;
    }
}

// With no components, next leaves 0 and previous -1; nothing is selected.
void SelectGroup::next() {
    ++index;
    if (index >= static_cast<std::int32_t>(components.size())) {
        index = 0;
    }
    select(index);
}

void SelectGroup::previous() {
    --index;
    if (index < 0) {
        // With three components, 0 steps to -1 and wraps to 2.
        index = static_cast<std::int32_t>(components.size()) - 1;
    }
    select(index);
}

bool SelectGroup::update(std::int32_t mask) {
    const bool previousDown = (mask & (vertical ? kUp : kLeft)) != 0;
    if (previousDown && !previousHeld) {
        previous();
    }
    previousHeld = previousDown;
    const bool nextDown = (mask & (vertical ? kDown : kRight)) != 0;
    if (nextDown && !nextHeld) {
        next();
    }
    nextHeld = nextDown;
    // Tested after the moves, so a decision in the same frame as a move applies to the new index.
    if ((mask & decideMask) == 0) {
        decideHeld = false;
        return false;
    }
    if (decideHeld) {
        return false;
    }
    decideHeld = true;
    return true;
}

void SelectGroup::queueDrawAll(DirectGraphics* graphics) {
    for (SelectComponent* component : components) {
        component->queueDraw(graphics);
    }
}

void SelectGroup::setAlphaAll(std::int32_t alpha) {
    for (SelectComponent* component : components) {
        component->setAlpha(alpha);
    }
}

} // namespace llib::dxt::cmp
