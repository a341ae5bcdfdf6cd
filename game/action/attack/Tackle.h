#pragma once

#include "game/action/attack/AttackObject.h"

namespace suiryo::action::attack {

// An enemy's body attack: it pierces and rides on its maker, which moves it
// every frame and marks it REMOVED when the attack ends. The maker may keep
// a handle to it: a pointer that the tackle's destructor clears, so the
// handle never outlives the tackle whoever deletes it.
class Tackle final : public AttackObject {
public:
    Tackle();
    ~Tackle() override;

    bool isFinished() override;

    // Points `handle` at this tackle; the destructor sets it to null.
    void attachHandle(Tackle** handle);
    // Forgets the handle (the maker lets go of the tackle).
    void detachHandle();

    std::int32_t counter = 0;
    std::int32_t delay = 0;

private:
    Tackle** handle_ = nullptr;
};

} // namespace suiryo::action::attack
