/*
 * Keeps a piercing body attack going until its flags say REMOVED, and ties the maker's pointer to
 * the attack's lifetime.
 */
#include "game/action/attack/Tackle.h"

namespace suiryo::action::attack {

Tackle::Tackle() : AttackObject(obj::KIND_ENEMY_ATTACK) {
    piercing = true;
    hitBoxes.push_back(obj::HitBox{0, 0, -18, 18, -15, 15});
    flags |= obj::BLINKING;
}

Tackle::~Tackle() {
    // A handle since pointed at another tackle is left alone.
    if (handle_ != nullptr && *handle_ == this) {
        *handle_ = nullptr;
    }
}

void Tackle::attachHandle(Tackle** handle) {
    handle_ = handle;
    *handle = this;
}

void Tackle::detachHandle() {
    // Needed before the maker's pointer goes away, as the destructor would otherwise read through
    // it.
    handle_ = nullptr;
}

bool Tackle::isFinished() {
    const std::int32_t before = counter;
    counter += 1;
    if (before >= delay) {
        flags &= ~obj::BLINKING;
        counter = 0;
    }
    return flags == obj::REMOVED;
}

} // namespace suiryo::action::attack
