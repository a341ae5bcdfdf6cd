/*
 * Combines the state machine of Enemy with the fall and return of FlyingEnemy. Control enters
 * through runAI, which calls chase for the patrol and attack for the sting. The patrol fields
 * belong to chase alone, while cooldownCounter links attack, onAnimationWrap and endAttack.
 */
#pragma once

#include "game/action/enemy/FlyingEnemy.h"

namespace suiryo::action::enemy {

// Enemy kind 2: a bee that patrols, stings and shoots one aimed needle per
// attack.
class KillerBee final : public FlyingEnemy {
public:
    KillerBee();
    ~KillerBee() override;

    void onAnimationWrap() override;
    llib::LString waitImage() override;
    llib::LString walkImage() override;
    llib::LString dashImage() override;
    llib::LString jumpUpImage() override;
    llib::LString jumpDownImage() override;
    llib::LString damageImage() override;
    llib::LString deadImage() override;
    void loadEffectAnimation() override;
    void loadEffectAnimation2() override;
    void preloadWaitTexture(platform::gfx::Device* device) override;
    void preloadWalkTexture(platform::gfx::Device* device) override;
    void preloadDashTexture(platform::gfx::Device* device) override;
    void preloadJumpUpTexture(platform::gfx::Device* device) override;
    void preloadJumpDownTexture(platform::gfx::Device* device) override;
    void preloadDamageTexture(platform::gfx::Device* device) override;
    void preloadDeadTexture(platform::gfx::Device* device) override;
    void preloadEffectTextures(platform::gfx::Device* device) override;
    void preloadExtraTextures(platform::gfx::Device* device) override;
    // Extends the FlyingEnemy version, which must still run to record the hit point.
    void takeDamage(std::int32_t amount, std::int32_t knockX, std::int32_t knockY,
                    std::int32_t stun) override;
    llib::LString attackImage() override;
    void preloadAttackTexture(platform::gfx::Device* device) override;
    void chase(std::int32_t playerX, std::int32_t playerY) override;
    void idleMove(std::int32_t playerX, std::int32_t playerY) override;
    void releaseSpirits() override;
    bool attack(std::int32_t playerX, std::int32_t playerY) override;
    void onSpawn() override;
    bool interruptAttack() override;

    void spawnBodySlash();
    void shootNeedle(std::int32_t playerX, std::int32_t playerY);
    void endAttack();

    // -1 means that no cooldown is running; attack stings only in that state.
    std::int32_t cooldownCounter = -1;
    // False at first, so the first leg goes left.
    bool patrolRight = false;
    // A signed count of patrol steps, not a position; it stays within patrolHalfRange on both
    // sides of 0.
    std::int32_t patrolOffset = 0;
    // At walkSpeed 1 a full leg from one turn to the next takes 201 chase calls.
    std::int32_t patrolHalfRange = 100;
    // Null until loadEffectAnimation has run. The bee owns the holder and passes attacks a plain
    // pointer.
    std::unique_ptr<TextureHolder> bodySlashSpark;
    std::unique_ptr<TextureHolder> needleSpark;
    std::unique_ptr<TextureHolder> needlePicture;
};

} // namespace suiryo::action::enemy
