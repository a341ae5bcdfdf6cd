// The player's reading of the buttons, once per frame before its step.
#include "framework/graphics/TextureHolder.h"
#include "framework/input/InputInterface.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/player/Player.h"
#include "game/data/PlayerData.h"
#include "platform/debug/DebugOutput.h"

#include <algorithm>
#include <string>

namespace suiryo::action::player {

using llib::dxt::event::BUTTON_PUSH;
using llib::dxt::event::BUTTON_RELEASE;

namespace {

// The bits 1, 2, 4 and 8 make 15, which strips the other buttons from a held mask.
constexpr std::int32_t kDirections = KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT;
// Frames after a direction's release in which a second press dashes.
constexpr std::int32_t kDashWindow = 10;

std::int32_t maskOr(const manager::ObjectManager* m,
                    std::int32_t (manager::ObjectManager::*get)() const, std::int32_t fallback) {
    // Lets the buttons work without a manager: the attack button, for example, falls back to bit
    // 16.
    return m != nullptr ? (m->*get)() : fallback;
}

} // namespace

// The repeat states of this frame, each asked once (asking consumes a
// release edge).
struct Player::ButtonStates {
    std::int32_t left;
    std::int32_t right;
    std::int32_t attack;
    std::int32_t skill;
    std::int32_t jump;
    std::int32_t soak;
};

bool Player::handleInput(llib::dxt::event::InputInterface& input) {
    // A device that cannot be read answers -1: then no button is held, and
    // no repeat state (which saw every bit set) counts either.
    const std::int32_t polled = input.poll();
    const auto state = [&input, polled](std::int32_t mask) {
        return polled < 0 ? llib::dxt::event::BUTTON_NONE : input.getState(mask);
    };
    // Read before the early returns below, so an edge that falls in a blocked frame is used up
    // there and does not act later.
    const ButtonStates states{
        state(KEY_LEFT),
        state(KEY_RIGHT),
        state(maskOr(manager, &manager::ObjectManager::attackMask, 16)),
        state(maskOr(manager, &manager::ObjectManager::skillMask, 64)),
        state(maskOr(manager, &manager::ObjectManager::jumpMask, 32)),
        state(maskOr(manager, &manager::ObjectManager::soakMask, 128)),
    };
    // In these states the dash timers, the soaking and the combo window stand still too, since
    // none of the steps below run.
    if ((flags & (obj::HIT | obj::DASH_SLASH | obj::LIBERATING | obj::REMOVED)) != 0) {
        return false;
    }
    // Kept from before readJump, because a jump can end a skill and change the flags within this
    // frame.
    const std::int32_t entryFlags = flags;
    const std::int32_t held = std::max(polled, 0);
    if (tryLiberation(held)) {
        return false;
    }
    readJump(states, held);
    // Counts down before readMovement tests the timer, so a timer set to 1 is read as 0, still
    // open, on the next frame.
    if (dashLeftTimer >= 0) {
        --dashLeftTimer;
    }
    if (dashRightTimer >= 0) {
        --dashRightTimer;
    }
    if ((flags & obj::SOAKING) == 0) {
        readMovement(states, held, entryFlags);
    }
    // Follows readMovement, so the frame in which soaking starts still moves; setSoak then sets
    // the speed to 0, and later frames skip movement.
    setSoak((held & maskOr(manager, &manager::ObjectManager::soakMask, 128)) != 0);
    stepComboWindow();
    return false;
}

// Exactly standing with a full flower gauge, and the liberate button or the
// chord of skill, jump and soak.
bool Player::tryLiberation(std::int32_t held) {
    // Compares the whole word: a walking, soaking or already liberated character has further bits
    // set and is refused.
    if (flags != obj::STANDING || receiver == nullptr ||
        receiver->flowerValue != item::EvilSpiritReceiver::kFullFlower) {
        return false;
    }
    const std::int32_t liberate = maskOr(manager, &manager::ObjectManager::liberateMask, 256);
    const std::int32_t chord = maskOr(manager, &manager::ObjectManager::skillMask, 64) |
                               maskOr(manager, &manager::ObjectManager::jumpMask, 32) |
                               maskOr(manager, &manager::ObjectManager::soakMask, 128);
    // The chord counts only when complete. With the fallback masks it is 64 | 32 | 128 = 224, so
    // holding 96 is not enough.
    if ((held & liberate) == 0 && (held & chord) != chord) {
        return false;
    }
    // Releases the receiver first. The chord contains the soak button, but handleInput returns
    // after a start and so does not turn soaking on again.
    setSoak(false);
    startLiberation();
    return true;
}

void Player::readJump(const ButtonStates& states, std::int32_t held) {
    // Holding down keeps the jump button from jumping. The latch takes jump's answer, so a refused
    // jump can be tried again at the next push.
    if (!jumpLatched && canJump() && (held & KEY_DOWN) == 0 && states.jump == BUTTON_PUSH) {
        jumpLatched = jump();
    } else if (states.jump == BUTTON_RELEASE) {
        // The release ends the hold but keeps the current speed.
        const float keptVy = vy;
        releaseJump();
        vy = keptVy;
        // Has to follow releaseJump, which sets the latch.
        jumpLatched = false;
    }
}

void Player::readMovement(const ButtonStates& states, std::int32_t held, std::int32_t entryFlags) {
    if (states.attack == BUTTON_PUSH) {
        // DASHING is carried across stopMoving because attack() uses it to choose the dash attack.
        const bool dashing = (flags & obj::DASHING) != 0;
        stopMoving();
        if (dashing) {
            flags |= obj::DASHING;
        }
        if ((flags & obj::DASH_SLASH) == 0) {
            (void)attack(held);
        }
        // An attack push takes up the frame even when no attack starts: no skill and no walking
        // follow.
        return;
    }
    if (states.skill == BUTTON_PUSH) {
        // This branch skips moveBy, which would renew the timer. A held dash has just fallen from
        // 1 to 0 and would close on the next frame, so it is put back to 1.
        if (!useSkill(held) && (flags & obj::DASHING) != 0) {
            // The dash goes on.
            if (dashRightTimer == 0) {
                dashRightTimer = 1;
            } else if (dashLeftTimer == 0) {
                dashLeftTimer = 1;
            }
        }
        return;
    }
    // Tests the flags of the frame's start: a skill ended by this frame's jump still blocks
    // walking until the next one.
    if ((entryFlags & (obj::SOAKING | obj::ATTACKING | obj::SKILL)) != 0) {
        return;
    }
    const bool left = (held & KEY_LEFT) != 0;
    const bool right = (held & KEY_RIGHT) != 0;
    // Opposite keys cancel out. On the ground the character stands still; in the air its speed is
    // left alone.
    if (left && right) {
        if ((flags & obj::STANDING) != 0) {
            stand();
        }
    } else if (left) {
        moveBy(dashLeftTimer, -1);
    } else if (right) {
        moveBy(dashRightTimer, 1);
    } else if (states.left == BUTTON_RELEASE) {
        // Set after this frame's decrease, so the next ten frames read 9 down to 0 and a press in
        // them dashes; on the eleventh the timer is -1 and the press walks.
        dashLeftTimer = kDashWindow;
    } else if (states.right == BUTTON_RELEASE) {
        dashRightTimer = kDashWindow;
    } else if ((flags & obj::STANDING) != 0) {
        stand();
    } else if ((flags & (obj::WALKING | obj::DASHING)) != 0) {
        // Reached when not standing: a walk or dash carried into the air stops once the keys are
        // let go.
        stopMoving();
    }
}

// A walk, or a dash at twice the speed while the direction's dash window is
// open; a dash keeps its window open while the key is held.
void Player::moveBy(std::int32_t& dashTimer, std::int32_t direction) {
    const bool dash = dashTimer >= 0;
    // With walkSpeed 4, a dash to the left gives -8 and a walk to the right 4.
    const std::int32_t speed = direction * (dash ? 2 * walkSpeed : walkSpeed);
    // A walkSpeed of 0 gives no direction, so the character keeps facing as before.
    if (speed != 0) {
        facingRight = speed > 0;
    }
    vx = static_cast<float>(speed);
    if (dash) {
        flags |= obj::DASHING;
        if (dashAnimation) {
            setAnimation(dashAnimation.get());
        }
        // The next frame lowers this to 0, which is still open, so holding the key goes on
        // dashing.
        dashTimer = 1;
        return;
    }
    flags |= obj::WALKING;
    // In the air the speed, facing and flag change, but the picture stays.
    if ((flags & obj::STANDING) != 0 && walkAnimation) {
        setAnimation(walkAnimation.get());
    }
}

void Player::stepComboWindow() {
    if (comboWindowCounter < 0) {
        return;
    }
    // Compares the value before the increase: with comboWindow 10, a window opened at 0 ends on
    // the 11th call, and with 0 on the first.
    const std::int32_t before = comboWindowCounter++;
    if (before < comboWindow) {
        return;
    }
    // The chain ends.
    if ((flags & obj::STANDING) != 0) {
        stand();
    } else if ((flags & obj::AIRBORNE) != 0) {
        (void)jump();
    }
    // Both flags go here because endAttack clears at most one of them.
    flags &= ~(obj::ATTACKING | obj::DASH_SLASH);
    // Closed after the jump above, since a jump that ends a skill sets the counter back to 0.
    comboWindowCounter = -1;
    endAttack();
}

bool Player::attack(std::int32_t heldMask) {
    // A running skill cannot be broken off by an attack.
    if ((flags & obj::SKILL) != 0) {
        return false;
    }
    platform::debugOutput("key = " + std::to_string(heldMask & kDirections) + "\n");
    const bool standing = (flags & obj::STANDING) != 0;
    // Decided before the attack method runs, so whatever that does to the flags cannot change
    // which one is set below.
    const bool dashSlash = standing && (flags & obj::DASHING) != 0;
    bool started = false;
    if (dashSlash) {
        started = dashAttack();
    } else if (standing) {
        started = comboAttack();
    } else if ((flags & obj::AIRBORNE) != 0) {
        started = jumpAttack();
    }
    if (!started) {
        return false;
    }
    if (dashSlash) {
        // DASH_SLASH takes the place of DASHING, and handleInput ignores the buttons as long as it
        // is set.
        flags = (flags & ~obj::DASHING) | obj::DASH_SLASH;
    } else {
        flags |= obj::ATTACKING;
    }
    // Keeps the window shut while the attack plays; onAnimationWrap opens it at the end.
    comboWindowCounter = -1;
    return true;
}

bool Player::startGroundSkill(std::int32_t held) {
    if (playerData == nullptr) {
        return false;
    }
    // The first choice that applies is the one tried; a skill that cannot
    // start ends the attempt.
    const auto start = [this](bool started, std::int32_t id) {
        // skillId changes only on success, so a refused skill leaves the old id.
        if (started) {
            skillId = id;
        }
        return started;
    };
    // Sideways comes before up and down: with right and up held, SKILL_F is tried if owned. A
    // skill not owned is passed over, so the same keys then try SKILL_U.
    if (playerData->hasSkillF && (held & (KEY_LEFT | KEY_RIGHT)) != 0) {
        return start(skillF(), SKILL_F);
    }
    if (playerData->hasSkillU && (held & KEY_UP) != 0) {
        return start(skillU(), SKILL_U);
    }
    if (playerData->hasSkillD && (held & KEY_DOWN) != 0) {
        return start(skillD(), SKILL_D);
    }
    // Also reached with a direction held whose skill is not owned.
    if (!playerData->hasSkillN || !start(skillN(), SKILL_N)) {
        return false;
    }
    if (manager != nullptr) {
        // Without a banner holder the manager is still called, with a null texture.
        manager->startSkillBanner(bannerN ? bannerN->texture : nullptr);
    }
    return true;
}

bool Player::startAirSkill(std::int32_t held) {
    // The skill method stands last, so it runs only when the other conditions already hold.
    if ((held & kDirections) != 0 || playerData == nullptr || !playerData->hasSkillJN ||
        !skillJN()) {
        return false;
    }
    skillId = SKILL_JN;
    if (manager != nullptr) {
        manager->startSkillBanner(bannerJN ? bannerJN->texture : nullptr);
    }
    return true;
}

bool Player::useSkill(std::int32_t heldMask) {
    if ((flags & obj::SKILL) != 0) {
        return false;
    }
    bool started = false;
    if ((flags & obj::STANDING) != 0) {
        started = startGroundSkill(heldMask);
    } else if ((flags & obj::AIRBORNE) != 0) {
        started = startAirSkill(heldMask);
    }
    if (!started) {
        return false;
    }
    if ((flags & obj::HIT) == 0) {
        vx = 0.0f;
        flags &= ~(obj::WALKING | obj::DASHING);
    }
    // Tested one after the other because endAttack clears a single flag: with both set, the first
    // call removes ATTACKING and the second DASH_SLASH.
    if ((flags & obj::ATTACKING) != 0) {
        endAttack();
    }
    if ((flags & obj::DASH_SLASH) != 0) {
        endAttack();
    }
    // stepPlayer counts up from here, so from now on 0 or more means that a skill is running.
    skillCounter = 0;
    flags |= obj::SKILL;
    comboWindowCounter = -1;
    return true;
}

} // namespace suiryo::action::player
