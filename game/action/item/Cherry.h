#pragma once

#include "game/action/item/Item.h"

namespace suiryo::action::item {

// The heal item defeated enemies drop: it restores `value` life.
class Cherry final : public Item {
public:
    static constexpr std::int32_t kDropLifetime = 600;

    explicit Cherry(std::int32_t heal = 20);
    llib::LString imageName() const override;
};

} // namespace suiryo::action::item
