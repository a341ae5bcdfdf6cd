#pragma once

#include "foundation/string/LString.h"
#include "game/action/obj/ActionObject.h"

#include <cstdint>
#include <map>
#include <memory>

namespace platform::gfx {
class Device;
} // namespace platform::gfx

namespace llib::sound {
class SoundManager;
} // namespace llib::sound

namespace suiryo::action::obj {

using AttackCounts = std::map<std::int32_t, std::int32_t>;
using AttackLevels = std::map<std::int32_t, std::int32_t>;

// What every character shares: walking, a jump that grows while held,
// gravity, wall and ceiling collision against the stage's current map,
// landing with an optional bounce, knock-back, stun and blinking, life,
// skill points with a timed refill, a hover mode, per-chain attack counters
// and seven standard animations taken from the stage's texture cache.
class CharaObject : public ActionObject {
public:
    explicit CharaObject(std::int32_t kind);
    ~CharaObject() override;

    bool update() override;
    void onAnimationWrap() override;
    void reset() override;

    virtual llib::LString waitImage() = 0;
    virtual llib::LString walkImage() = 0;
    virtual llib::LString dashImage() = 0;
    virtual llib::LString jumpUpImage() = 0;
    virtual llib::LString jumpDownImage() = 0;
    virtual llib::LString damageImage() = 0;
    virtual llib::LString deadImage() = 0;
    virtual void loadEffectAnimation();
    virtual void loadEffectAnimation2();
    // The seven standard holders, the two effect loaders, then stand.
    virtual void loadAnimations();
    virtual void preloadWaitTexture(platform::gfx::Device* device) = 0;
    virtual void preloadWalkTexture(platform::gfx::Device* device) = 0;
    virtual void preloadDashTexture(platform::gfx::Device* device) = 0;
    virtual void preloadJumpUpTexture(platform::gfx::Device* device) = 0;
    virtual void preloadJumpDownTexture(platform::gfx::Device* device) = 0;
    virtual void preloadDamageTexture(platform::gfx::Device* device) = 0;
    virtual void preloadDeadTexture(platform::gfx::Device* device) = 0;
    virtual void preloadEffectTextures(platform::gfx::Device* device) = 0;
    virtual void preloadExtraTextures(platform::gfx::Device* device);
    // Every preload in slot order, then loadAnimations.
    virtual void preloadAll(platform::gfx::Device* device);
    virtual void loadSounds(llib::sound::SoundManager& sounds);
    // Called while the jump button is held; true once the hold is used up.
    virtual bool jump();
    virtual void releaseJump();
    virtual void takeDamage(std::int32_t amount, std::int32_t knockX, std::int32_t knockY,
                            std::int32_t stun);
    virtual void onBlinkEnd();
    virtual void die() = 0;
    virtual bool isDead() = 0;
    // True when the death sequence is over.
    virtual bool stepDying() = 0;
    // A subclass picks its own animation from the flags; true skips the
    // standard choice.
    virtual bool chooseSpecialAnimation(std::int32_t& flagsCopy);
    virtual void groundAttackAnimation() = 0;
    virtual void groundSkillAnimation() = 0;
    virtual void airAttackAnimation() = 0;
    virtual void airSkillAnimation() = 0;
    virtual void resetState();
    virtual void think() = 0;

    void land();
    void startFalling(bool leaveGround);
    void updateAnimation();
    void stand();
    void stopMoving();
    void walk(bool right);
    void walkAt(std::int32_t speed);
    bool canJump() const;
    void freezeOnLastCell();
    void raiseGravityLevel();
    void lowerGravityLevel();
    void startFloat();
    void stepFloat();
    void endFloat();
    HitBox placedFootBox() const;
    // Mirrored by facing; moved to the centre unless untranslated.
    HitBox placedBodyBox(bool untranslated = false) const;
    void countAttack(std::int32_t key);
    void resetAttackCounts();
    std::int32_t currentAttackKey() const;

    void loadWaitAnimation();
    void loadWalkAnimation();
    void loadDashAnimation();
    void loadJumpUpAnimation();
    void loadJumpDownAnimation();
    void loadDamageAnimation();
    void loadDeadAnimation();

    bool blinkLock = false;
    std::int32_t walkSpeed = 1;
    std::int32_t jumpImpulse = 0;
    std::int32_t jumpHoldFrames = 8;
    std::int32_t jumpHoldCounter = -1;
    std::int32_t stunFrames = 30;
    std::int32_t stunCounter = -1;
    std::int32_t blinkFrames = 30;
    std::int32_t blinkCounter = -1;
    std::int32_t refillTicks = -1;
    std::int32_t refillFrameCounter = 0;
    std::int32_t refillDelay = 0;
    std::int32_t refillAmount = 1;
    std::int32_t floatStepX = 0;
    std::int32_t floatStepY = 0;
    std::int32_t floatPeriodX = 0;
    std::int32_t floatPeriodY = 0;
    std::int32_t floatSavedVy = 0;
    AttackCounts attackCounts;
    AttackLevels attackLevels;
    std::int32_t life = 0;
    std::int32_t maxLife = 0;
    std::int32_t skillPoints = 0;
    std::int32_t maxSkillPoints = 0;
    std::int32_t defence = 0;
    std::int32_t hitCount = 0;
    std::int32_t bounceState = 0;
    std::int32_t knockTimer = -1;
    std::int32_t soakOffsetX = 0;
    std::int32_t soakOffsetY = 0;
    HitBox footBox;
    HitBox bodyBox;
    std::unique_ptr<TextureHolder> waitAnimation;
    std::unique_ptr<TextureHolder> walkAnimation;
    std::unique_ptr<TextureHolder> dashAnimation;
    std::unique_ptr<TextureHolder> jumpUpAnimation;
    std::unique_ptr<TextureHolder> jumpDownAnimation;
    std::unique_ptr<TextureHolder> damageAnimation;
    std::unique_ptr<TextureHolder> deadAnimation;

protected:
    // A new holder (not owning) on the texture the cache holds under the
    // name, taking over its flips, alpha and cell; replaces the old one.
    std::unique_ptr<TextureHolder> makeHolder(const llib::LString& name) const;
    // Replaces a holder with a new one on the named picture, keeping it
    // current when it was.
    void replaceHolder(std::unique_ptr<TextureHolder>& field, const llib::LString& name);
    // Shows a standard holder unless it is current already (its cell runs on).
    void showStandard(TextureHolder* standard);

private:
    void moveAgainstWalls();
    void bumpCeiling();
    void stepStunAndBlink();
    void stepKnockTimer();
    void stepRefill();
};

} // namespace suiryo::action::obj
