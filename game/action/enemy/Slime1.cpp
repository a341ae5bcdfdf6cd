/*
 * Gives a small enemy its numbers and pictures and runs its tackle attack. attack is called step
 * after step: the first call launches a Tackle, later ones keep the slime leaping with the tackle
 * moved along, and once jump() returns true a short rest leads back to AI_CHASE. The tackle
 * pointer refers to an object the manager owns, so this code lets go of it through dropTackle,
 * which also runs on a hit, on losing the player and on destruction.
 */
#include "game/action/enemy/Slime1.h"

#include "framework/graphics/TextureHolder.h"
#include "game/action/attack/Tackle.h"

namespace suiryo::action::enemy {

using namespace obj;

Slime1::Slime1() {
    life = maxLife = 35;
    walkSpeed = 1;
    gravityLevel = 4;
    jumpImpulse = 2;
    jumpHoldFrames = 4;
    const HitBox body{2, 3, -13, 13, -10, 10};
    hitBoxes.push_back(body);
    bodyBox = body;
    footBox = HitBox{2, 15, -13, 13, 0, 0};
    attackHalfWidth = 70;
    attackHalfHeight = 50;
}

// An attached tackle holds the address of this slime's tackle field, so it has to be detached
// before that memory goes away.
Slime1::~Slime1() {
    dropTackle();
}

llib::LString Slime1::waitImage() {
    return u"image/slime1.ltx";
}
llib::LString Slime1::walkImage() {
    return u"image/slime1.ltx";
}
llib::LString Slime1::dashImage() {
    return u"image/slime1.ltx";
}
llib::LString Slime1::jumpUpImage() {
    return u"image/slime1.ltx";
}
llib::LString Slime1::jumpDownImage() {
    return u"image/slime1.ltx";
}
llib::LString Slime1::damageImage() {
    return u"image/slime1_damage.ltx";
}
llib::LString Slime1::deadImage() {
    return u"image/slime1_damage.ltx";
}
llib::LString Slime1::attackImage() {
    return u"image/slime1_atk.ltx";
}

void Slime1::preloadWaitTexture(platform::gfx::Device* d) {
    preloadCells(d, waitImage(), 64, 64, 4);
}
void Slime1::preloadWalkTexture(platform::gfx::Device* d) {
    preloadCells(d, walkImage(), 64, 64, 4);
}
void Slime1::preloadDashTexture(platform::gfx::Device* d) {
    preloadCells(d, dashImage(), 64, 64, 4);
}
void Slime1::preloadJumpUpTexture(platform::gfx::Device* d) {
    preloadCells(d, jumpUpImage(), 64, 64, 4);
}
void Slime1::preloadJumpDownTexture(platform::gfx::Device* d) {
    preloadCells(d, jumpDownImage(), 64, 64, 4);
}
void Slime1::preloadDamageTexture(platform::gfx::Device* d) {
    preloadCells(d, damageImage(), 64, 64, 1);
}
void Slime1::preloadDeadTexture(platform::gfx::Device* d) {
    preloadCells(d, deadImage(), 64, 64, 1);
}
void Slime1::preloadAttackTexture(platform::gfx::Device* d) {
    preloadCells(d, attackImage(), 64, 64, 2);
}
void Slime1::preloadEffectTextures(platform::gfx::Device* d) {
    preloadSeeThrough(d, u"image/tackle.ltx");
}

void Slime1::loadEffectAnimation() {
    tackleSpark = makeHolder(u"image/tackle.ltx");
}

void Slime1::dropItem() {
    dropCherry(10);
}

void Slime1::releaseSpirits() {
    releaseSpirit(20, x, y);
}

void Slime1::dropTackle() {
    if (tackle == nullptr) {
        return;
    }
    tackle->flags = REMOVED;
    // Detaching comes before the pointer is cleared; otherwise the old tackle's deletion could
    // later clear a field that already names a newer tackle.
    tackle->detachHandle();
    tackle = nullptr;
}

bool Slime1::attack(std::int32_t playerX, std::int32_t playerY) {
    // The rest starts at 0 when the leap ends. Ten calls return false and the eleventh, with the
    // counter at 11, goes back to chasing.
    if (restCounter >= 0) {
        restCounter += 1;
        if (restCounter > 10) {
            restCounter = -1;
            // Cleared so that the next attack spawns a fresh tackle.
            attackStarted = false;
            aiState = AI_CHASE;
            return true;
        }
        return false;
    }
    // Range is tested again on each step outside the rest, so a player who gets away ends the
    // attack even in mid-leap, and no rest follows.
    if (!isInAttackRange(playerX, playerY)) {
        attackStarted = false;
        aiState = AI_CHASE;
        animating = true;
        skipNextAdvance = true;
        dropTackle();
        return true;
    }
    // The tackle rides on the body box as it stood at the start of the step.
    const HitBox ride = placedBodyBox();
    if (!attackStarted) {
        auto* made = new attack::Tackle();
        made->damage = 3;
        made->knockX = 10;
        made->knockY = -1;
        made->stun = 1;
        made->facingRight = facingRight;
        made->setSpark(tackleSpark.get());
        made->x = x;
        made->y = y;
        spawnAttack(made);
        // Without a manager the pointer stays null, and the ride step below is skipped.
        if (manager != nullptr) {
            made->attachHandle(&tackle);
        }
        // Fixed for the whole leap, so passing the player does not reverse it.
        attackRight = facingRight;
        attackStarted = true;
    }
    walkAt(attackRight ? 4 * walkSpeed : -4 * walkSpeed);
    if (jump()) {
        restCounter = 0;
        dropTackle();
        flags &= ~ATTACKING;
    } else {
        flags |= ATTACKING;
        framesPerCell = 3;
    }
    // Null here when the leap has just ended and dropTackle has run.
    if (tackle != nullptr) {
        tackle->x = ride.dx;
        tackle->y = ride.dy;
    }
    return false;
}

// Returns true in either case; a tackle is dropped only when the HIT flag is set.
bool Slime1::interruptAttack() {
    if ((flags & HIT) != 0 && tackle != nullptr) {
        dropTackle();
    }
    return true;
}

} // namespace suiryo::action::enemy
