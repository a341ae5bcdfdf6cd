/*
 * Runs a heavy enemy whose chase step is a state machine kept in mode: it watches until the player
 * is in sight, then walks up or sinks, travels below ground and climbs back to the height saved in
 * groundY. startSinking and rise form a pair, the first saving y and turning gravity off, the
 * second restoring both, so each way into the sink must go through startSinking. Reaching attack
 * range while watching or approaching passes control to attack through aiState.
 */
#include "game/action/enemy/MudManTypeS.h"

#include "framework/graphics/TextureHolder.h"
#include "game/action/attack/Slash.h"
#include "platform/debug/DebugOutput.h"
#include "platform/random/Random.h"

#include <cstdlib>

namespace suiryo::action::enemy {

using namespace obj;

namespace {

void traceSide(std::int32_t playerX, std::int32_t x) {
    platform::debugOutput(std::string_view(playerX < x ? "kaya_left\n" : "kaya_right\n"));
}

} // namespace

MudManTypeS::MudManTypeS() {
    life = maxLife = 1000;
    walkSpeed = 1;
    gravityLevel = 15;
    jumpImpulse = 2;
    jumpHoldFrames = 5;
    // The fields run dx, dy, left, right, top, bottom, so this box as written spans -46 to 4
    // across and -57 to -5 down from the object's position.
    hitBoxes.push_back(HitBox{-21, -31, -25, 25, -26, 26});
    hitBoxes.push_back(HitBox{22, 12, -21, 21, -49, 49});
    hitBoxes.push_back(HitBox{7, 50, -53, 53, -11, 11});
    bodyBox = HitBox{6, 2, -45, 45, -61, 61};
    // A flat line at 64, one below the body box's bottom edge at 2 + 61 = 63.
    footBox = HitBox{0, 64, -58, 58, 0, 0};
    sightHalfWidth = 576;
    sightHalfHeight = 300;
    attackHalfWidth = 100;
    attackHalfHeight = 50;
}

MudManTypeS::~MudManTypeS() = default;

llib::LString MudManTypeS::waitImage() {
    return u"image/doro.ltx";
}
llib::LString MudManTypeS::walkImage() {
    return u"image/doro.ltx";
}
llib::LString MudManTypeS::dashImage() {
    return u"image/doro.ltx";
}
llib::LString MudManTypeS::jumpUpImage() {
    return u"image/doro.ltx";
}
llib::LString MudManTypeS::jumpDownImage() {
    return u"image/doro.ltx";
}
llib::LString MudManTypeS::damageImage() {
    return u"image/doro_dmg.ltx";
}
llib::LString MudManTypeS::deadImage() {
    return u"image/doro_dmg.ltx";
}
llib::LString MudManTypeS::attackImage() {
    return u"image/doro_atk.ltx";
}

// Every mud-man picture is read whole with no colour key.
void MudManTypeS::preloadWaitTexture(platform::gfx::Device* d) {
    preloadWhole(d, waitImage());
}
void MudManTypeS::preloadWalkTexture(platform::gfx::Device* d) {
    preloadWhole(d, walkImage());
}
void MudManTypeS::preloadDashTexture(platform::gfx::Device* d) {
    preloadWhole(d, dashImage());
}
void MudManTypeS::preloadJumpUpTexture(platform::gfx::Device* d) {
    preloadWhole(d, jumpUpImage());
}
void MudManTypeS::preloadJumpDownTexture(platform::gfx::Device* d) {
    preloadWhole(d, jumpDownImage());
}
void MudManTypeS::preloadDamageTexture(platform::gfx::Device* d) {
    preloadWhole(d, damageImage());
}
void MudManTypeS::preloadDeadTexture(platform::gfx::Device* d) {
    preloadWhole(d, deadImage());
}
void MudManTypeS::preloadAttackTexture(platform::gfx::Device* d) {
    preloadWhole(d, attackImage());
}
void MudManTypeS::preloadEffectTextures(platform::gfx::Device* d) {
    // loadEffectAnimation names the same picture, so a change has to be made in both places.
    preloadSeeThrough(d, u"image/punch.ltx");
}

void MudManTypeS::loadEffectAnimation() {
    punchSpark = makeHolder(u"image/punch.ltx");
}

std::int32_t MudManTypeS::sinkDepth() const {
    return 632;
}

// The three ground modes let other objects pass through; in the remaining modes the base test
// decides.
bool MudManTypeS::hitTest(ActionObject& other) {
    if (mode == MODE_SINK || mode == MODE_UNDERGROUND || mode == MODE_RISE) {
        return false;
    }
    return Enemy::hitTest(other);
}

void MudManTypeS::takeDamage(std::int32_t amount, std::int32_t knockX, std::int32_t knockY,
                             std::int32_t stun) {
    // The test reads life before this hit is applied, and the division is whole: 1000 / 3 gives
    // 333. A hit that finds 340 left keeps the mode, while one that finds 332 sends the mud man
    // back to watching.
    if (life < maxLife / 3) {
        mode = MODE_WATCH;
    }
    CharaObject::takeDamage(amount, knockX, knockY, stun);
}

void MudManTypeS::chase(std::int32_t playerX, std::int32_t playerY) {
    switch (mode) {
    case MODE_WATCH:
        watch(playerX, playerY);
        break;
    case MODE_APPROACH:
        approach(playerX, playerY);
        break;
    case MODE_SINK:
        y += 1;
        if (y > sinkDepth()) {
            mode = MODE_UNDERGROUND;
            // travelUnderground just counts up, so a count left from an earlier trip would end
            // this one at once.
            undergroundCounter = 0;
        }
        break;
    case MODE_UNDERGROUND:
        travelUnderground(playerX);
        break;
    case MODE_RISE:
        rise();
        break;
    default:
        break;
    }
}

void MudManTypeS::watch(std::int32_t playerX, std::int32_t playerY) {
    const bool inSight = isInSight(playerX, playerY);
    platform::debugOutput(
        std::string_view(inSight ? "MMMMM ========> true\n" : "MMMMM ========> false\n"));
    traceSide(playerX, x);
    // Attack range is tested before sight, so a player close enough is punched whatever isInSight
    // returned.
    if (isInAttackRange(playerX, playerY)) {
        aiState = AI_ATTACK;
        // A value of -1 makes the next attack call start a new punch instead of continuing an old
        // one.
        punchTimer = -1;
        return;
    }
    if (!inSight) {
        return;
    }
    // The generator is drawn only for a near player.
    if (std::abs(playerX - x) < 100 && platform::crtRand() % 100 <= 50) {
        // Remainders 0 to 50 pass, 51 of the 100 values, so a player less than 100 units away is
        // walked up to about half the time. The other draws, and each seen player farther off,
        // lead to sinking.
        mode = MODE_APPROACH;
    } else {
        startSinking();
    }
}

void MudManTypeS::approach(std::int32_t playerX, std::int32_t playerY) {
    traceSide(playerX, x);
    walk(playerX >= x);
    // At exactly 320 units it still walks; from 321 it goes underground instead.
    if (std::abs(playerX - x) > 320) {
        startSinking();
    }
    if (isInAttackRange(playerX, playerY)) {
        aiState = AI_ATTACK;
        punchTimer = -1;
    }
}

void MudManTypeS::travelUnderground(std::int32_t playerX) {
    traceSide(playerX, x);
    // There is no zero step: once under the player it swings 3 units to and fro around them until
    // the time is up.
    if (playerX <= x) {
        x -= 3;
        facingRight = false;
    } else {
        x += 3;
        facingRight = true;
    }
    undergroundCounter += 1;
    // The strict test lets 181 steps run at the default undergroundTime of 180, which is up to 543
    // units of travel.
    if (undergroundCounter > undergroundTime) {
        mode = MODE_RISE;
    }
}

void MudManTypeS::rise() {
    y -= 3;
    // Spawned before the ground check, so the step that reaches the surface makes a slash too.
    spawnRiseSlash();
    if (y <= groundY) {
        // Steps of 3 can overshoot. From 633 up to 500 takes 45 steps and ends at 498, which is
        // set back to 500.
        y = groundY;
        noGravity = false;
        frozen = false;
        groundY = 0;
        aiState = AI_REST;
        mode = MODE_APPROACH;
    }
}

// Must run while y is still the standing height, because rise climbs back to the groundY saved
// here.
void MudManTypeS::startSinking() {
    groundY = y;
    mode = MODE_SINK;
    noGravity = true;
    frozen = true;
    // Assigns rather than adds, which drops the other bits, such as a WALKING or ATTACKING left
    // from the step before.
    flags = STANDING;
    if (holder != nullptr) {
        holder->alpha = 255;
    }
}

// One punch takes seven calls: the first, with punchTimer at -1, turns to the player and spawns
// the slash, five more wait, and the seventh resets the timer and returns true. The player's
// position is read on the first call alone, so the mud man does not turn in mid-punch.
bool MudManTypeS::attack(std::int32_t playerX, std::int32_t /*playerY*/) {
    if (punchTimer >= 0) {
        punchTimer += 1;
        if (punchTimer <= 5) {
            return false;
        }
        punchTimer = -1;
        return true;
    }
    facingRight = playerX >= x;
    flags &= ~WALKING;
    flags |= ATTACKING;
    framesPerCell = 3;
    spawnPunch();
    punchTimer = 0;
    return false;
}

void MudManTypeS::spawnPunch() {
    auto* slash = new attack::Slash(KIND_ENEMY_ATTACK, 0, 1);
    slash->piercing = true;
    slash->flags |= BLINKING;
    slash->damage = 10;
    slash->knockX = 10;
    slash->knockY = -1;
    slash->stun = 10;
    // The offset follows facingRight, so the box covers 46 to 128 units in front of the mud man.
    slash->hitBoxes.push_back(HitBox{facingRight ? 87 : -87, 3, -41, 41, -23, 23});
    slash->setSpark(punchSpark.get());
    slash->x = x;
    slash->y = y;
    spawnAttack(slash);
}

void MudManTypeS::spawnRiseSlash() {
    auto* slash = new attack::Slash(KIND_ENEMY_ATTACK, 0, 1);
    slash->piercing = true;
    slash->flags |= BLINKING;
    slash->damage = 1;
    slash->knockX = 11;
    slash->knockY = -5;
    slash->stun = 1;
    const HitBox body = placedBodyBox(true);
    slash->hitBoxes.push_back(
        HitBox{body.dx, body.dy, body.left - 10, body.right + 10, body.top - 15, body.bottom});
    slash->setSpark(punchSpark.get());
    slash->x = x;
    slash->y = y;
    spawnAttack(slash);
}

} // namespace suiryo::action::enemy
