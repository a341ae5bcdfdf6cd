/*
 * Gives the common item its heal amount, its hit box and its picture file.
 */
#include "game/action/item/Cherry.h"

namespace suiryo::action::item {

Cherry::Cherry(std::int32_t heal) {
    value = heal;
    hitBoxes.push_back(itemHitBox());
}

llib::LString Cherry::imageName() const {
    return u"image/cherry.ltx";
}

} // namespace suiryo::action::item
