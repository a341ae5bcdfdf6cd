#pragma once

#include "game/action/item/Item.h"

namespace suiryo::action::item {

// The three scrolls. Each waits at (-100, -100) until a stage places it or a
// defeated enemy drops it at its centre.

// Listed among the collected scrolls (the pause screen shows it).
class MitibikiNoSho final : public SpecialItem {
public:
    MitibikiNoSho();
    llib::LString imageName() const override;
};

// Unlocks skill N. value: 1 when the stage keeps it, 0 when dropped.
class RengeNoSho final : public SpecialItem {
public:
    explicit RengeNoSho(std::int32_t value);
    llib::LString imageName() const override;
};

// Unlocks skill JN.
class TengeNoSho final : public SpecialItem {
public:
    TengeNoSho();
    llib::LString imageName() const override;
};

} // namespace suiryo::action::item
