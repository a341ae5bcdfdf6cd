/*
 * Each scroll hands its id to SpecialItem and names its picture; RengeNoSho also replaces the
 * value of 1 set there, because that value decides who deletes it.
 */
#include "game/action/item/Scrolls.h"

namespace suiryo::action::item {

MitibikiNoSho::MitibikiNoSho() : SpecialItem(MITIBIKI_NO_SHO) {}

llib::LString MitibikiNoSho::imageName() const {
    return u"image/sho_mitibiki.ltx";
}

RengeNoSho::RengeNoSho(std::int32_t ownedByStage) : SpecialItem(RENGE_NO_SHO) {
    value = ownedByStage;
}

llib::LString RengeNoSho::imageName() const {
    return u"image/sho_renge.ltx";
}

TengeNoSho::TengeNoSho() : SpecialItem(TENGE_NO_SHO) {}

llib::LString TengeNoSho::imageName() const {
    return u"image/sho_tenge.ltx";
}

} // namespace suiryo::action::item
