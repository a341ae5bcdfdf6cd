/*
 * Sets up the player's travelling attack in its constructor alone; movement comes from
 * AttackObject, whose isFinished stays false here, so update reports the end only once the wave is
 * off screen.
 */
#include "game/action/attack/Renshougeki.h"

namespace suiryo::action::attack {

Renshougeki::Renshougeki(bool facing) : AttackObject(obj::KIND_PLAYER_ATTACK) {
    facingRight = facing;
    piercing = false;
    vx = facing ? 20.0f : -20.0f;
    vy = 0.0f;
    damage = 50;
    knockX = 10;
    knockY = 0;
    framesPerCell = 5;
    hitBoxes.push_back(obj::HitBox{4, -19, -20, 20, -17, 17});
    hitBoxes.push_back(obj::HitBox{-18, 5, -10, 10, -21, 21});
    hitBoxes.push_back(obj::HitBox{17, 35, -37, 37, -7, 7});
}

llib::LString Renshougeki::imageName() {
    return llib::LString(u"image/rsgk.ltx");
}

} // namespace suiryo::action::attack
