/*
 * Keeps the character pictures in an ordered list and moves, animates and queues them for drawing
 * frame by frame. Insertions, removals and visibility changes take effect at once, while movement
 * steps wait in a queue from which update takes one per frame. An index of -1 means the last entry
 * for at, setEffect and a movement step, the end of the list for insert, but the whole list for
 * setVisible and remove.
 */
#include "adventure/cmp/ADVCharaDisplay.h"

#include "foundation/excp/Exception.h"

namespace lae::adv::cmp {

using llib::excp::ArrayIndexOutOfBoundsException;

void ADVCharaDisplay::checkIndex(std::int32_t index) const {
    if (index < -1 || index >= count()) {
        throw ArrayIndexOutOfBoundsException(index);
    }
}

CharaEntry& ADVCharaDisplay::at(std::int32_t index) {
    checkIndex(index);
    if (index == -1) {
        // checkIndex lets -1 pass on an empty list too, where back() would be undefined, so that
        // case raises here.
        if (entries.empty()) {
            throw ArrayIndexOutOfBoundsException(index);
        }
        return *entries.back();
    }
    return *entries[static_cast<std::size_t>(index)];
}

void ADVCharaDisplay::insert(std::int32_t index, port::Texture* picture, std::int32_t x,
                             std::int32_t y, bool visible) {
    if (index < -1) {
        throw ArrayIndexOutOfBoundsException(index);
    }
    auto entry = std::make_unique<CharaEntry>();
    entry->visible = visible;
    entry->x = x;
    entry->y = y;
    entry->picture = picture;
    // With three entries, index 1 puts the new one between the first and the second, while 3 or 7
    // both append it as the fourth.
    if (index == -1 || index >= count()) {
        entries.push_back(std::move(entry));
    } else {
        entries.insert(entries.begin() + index, std::move(entry));
    }
}

void ADVCharaDisplay::setEffect(std::int32_t index, std::unique_ptr<effect::DirectEffect> e) {
    // The index is checked before the effect, so a bad index raises first even when the effect is
    // null.
    CharaEntry& entry = at(index);
    if (e == nullptr) {
        throw llib::excp::NullPointerException();
    }
    entry.effect = std::move(e);
    entry.effect->texture = entry.picture;
    entry.visible = true;
    // A removal mark left from an earlier effect would make the next update delete the new one.
    entry.removeEffect = false;
}

void ADVCharaDisplay::setVisible(std::int32_t index, bool flag) {
    checkIndex(index);
    if (index == -1) {
        for (auto& entry : entries) {
            entry->visible = flag;
        }
    } else {
        entries[static_cast<std::size_t>(index)]->visible = flag;
    }
}

void ADVCharaDisplay::remove(std::int32_t index) {
    checkIndex(index);
    if (index == -1) {
        clear();
    } else {
        entries.erase(entries.begin() + index);
    }
}

// Queued steps are kept: one still waiting applies to whatever entry holds its index when its turn
// comes.
void ADVCharaDisplay::clear() {
    entries.clear();
}

void ADVCharaDisplay::queueMove(std::int32_t index, std::int32_t dx, std::int32_t dy) {
    moves.push({index, dx, dy});
}

bool ADVCharaDisplay::update(bool skip) {
    bool idle = true;
    if (!moves.empty()) {
        const MoveStep step = moves.pop();
        CharaEntry* entry = nullptr;
        if (step.index == -1 && !entries.empty()) {
            entry = entries.back().get();
        } else if (step.index >= 0 && step.index < count()) {
            entry = entries[static_cast<std::size_t>(step.index)].get();
        }
        // A step for an entry that no longer exists is dropped.
        if (entry != nullptr) {
            entry->x += step.dx;
            entry->y += step.dy;
        }
        // The frame that applies the last step may already count as idle: with three steps and no
        // effects, update returns false, false, true.
        if (!moves.empty()) {
            idle = false;
        }
    }
    for (auto& entry : entries) {
        if (entry->effect != nullptr) {
            if (entry->effect->update(skip)) {
                // An endless shake (done from the start) stays until the
                // scene marks it for removal.
                if (!entry->effect->done) {
                    entry->effect.reset();
                }
            } else {
                idle = false;
            }
        }
        // This comes after the effect's own update, so a marked effect still runs once more and
        // can keep this frame from counting as idle.
        if (entry->removeEffect) {
            entry->effect.reset();
            entry->removeEffect = false;
        }
    }
    return idle;
}

void ADVCharaDisplay::draw(port::DirectGraphics& graphics) {
    for (auto& entry : entries) {
        if (!entry->visible) {
            continue;
        }
        // A running effect is queued in place of the picture, not on top of it; once it is deleted
        // the plain picture returns.
        if (entry->effect != nullptr) {
            entry->effect->queueDraw(graphics, entry->x, entry->y);
        } else if (entry->picture != nullptr) {
            port::queueSprite(graphics, entry->picture, entry->x, entry->y);
        }
    }
}

} // namespace lae::adv::cmp
