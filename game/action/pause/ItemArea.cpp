/*
 * Moves a cursor over a row of entries in which hidden ones are passed over. The searches find an
 * index and give it to select, which keeps current, currentIndex and the selected flags in step.
 * handleInput turns direction bits into a cursor move or into an answer for the caller to act on.
 * The row holds plain pointers and frees none of them.
 */
#include "game/action/pause/ItemArea.h"

#include "game/action/pause/ExplanationItem.h"

namespace suiryo::action::pause {

namespace {

bool shown(const ExplanationItem* entry) {
    return entry && entry->visible;
}

} // namespace

// The index must lie in the row and its entry be non-null; the searches ensure both by testing
// shown first. The old flag is cleared before the new one is set, so choosing the current entry
// again leaves it selected.
void ItemArea::select(std::int32_t index) {
    if (current) {
        current->selected = false;
    }
    currentIndex = index;
    current = entries[static_cast<std::size_t>(index)];
    current->selected = true;
}

void ItemArea::deselectCurrent() {
    if (current) {
        current->selected = false;
    }
}

void ItemArea::selectFromFirst() {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (shown(entries[i])) {
            select(static_cast<std::int32_t>(i));
            return;
        }
    }
}

// From index 1 downward, wrapping from 0 to the last entry.
void ItemArea::selectFromSecond() {
    const auto count = static_cast<std::int32_t>(entries.size());
    if (count == 0) {
        return;
    }
    // A single entry has no index 1. With three entries the order tried is 1, 0, 2.
    std::int32_t index = count > 1 ? 1 : 0;
    for (std::int32_t tried = 0; tried < count; ++tried) {
        if (shown(entries[static_cast<std::size_t>(index)])) {
            select(index);
            return;
        }
        index = index == 0 ? count - 1 : index - 1;
    }
}

// Searches at most once round the row, so a row with nothing shown leaves
// the cursor where it is.
void ItemArea::moveCursor(std::int32_t direction) {
    const auto count = static_cast<std::int32_t>(entries.size());
    std::int32_t index = currentIndex;
    for (std::int32_t tried = 0; tried < count; ++tried) {
        // Adding count keeps the sum from going negative: from 0 to the left in a row of three, (0
        // - 1 + 3) % 3 is 2. The last try is the starting entry itself.
        index = (index + direction + count) % count;
        if (shown(entries[static_cast<std::size_t>(index)])) {
            select(index);
            return;
        }
    }
}

std::int32_t ItemArea::handleInput(std::int32_t bits) {
    if (bits & 4) {
        moveCursor(-1);
        return STAY;
    }
    if (bits & 8) {
        moveCursor(+1);
        return STAY;
    }
    if (bits & 1) {
        return LEAVE_UP;
    }
    if (bits & 2) {
        return LEAVE_DOWN;
    }
    return STAY;
}

void ItemArea::draw(llib::dxt::DirectGraphics* graphics) {
    for (ExplanationItem* entry : entries) {
        entry->draw(graphics);
    }
}

} // namespace suiryo::action::pause
