/*
 * Plugs one ground-level kind into the state machine of Enemy through overrides. Enemy::runAI
 * drives chase and attack, Enemy::search calls idleMove, and Enemy::die calls dropItem and
 * releaseSpirits once per death. The image names feed the animation holders, and the preload
 * methods fill the texture cache.
 */
#pragma once

#include "game/action/enemy/Enemy.h"

namespace suiryo::action::enemy {

// Enemy kind 4: a heavy centipede whose attack is a series of random-spark
// slashes that lasts until its attack animation wraps.
class Centipede final : public Enemy {
public:
    Centipede();
    ~Centipede() override;

    void onAnimationWrap() override;
    llib::LString waitImage() override;
    llib::LString walkImage() override;
    llib::LString dashImage() override;
    llib::LString jumpUpImage() override;
    llib::LString jumpDownImage() override;
    llib::LString damageImage() override;
    llib::LString deadImage() override;
    void loadEffectAnimation() override;
    void preloadWaitTexture(platform::gfx::Device* device) override;
    void preloadWalkTexture(platform::gfx::Device* device) override;
    void preloadDashTexture(platform::gfx::Device* device) override;
    void preloadJumpUpTexture(platform::gfx::Device* device) override;
    void preloadJumpDownTexture(platform::gfx::Device* device) override;
    void preloadDamageTexture(platform::gfx::Device* device) override;
    void preloadDeadTexture(platform::gfx::Device* device) override;
    void preloadEffectTextures(platform::gfx::Device* device) override;
    // Pure virtual in Enemy; Enemy::loadAnimations builds attackAnimation from this name.
    llib::LString attackImage() override;
    void preloadAttackTexture(platform::gfx::Device* device) override;
    // Replaces the base range test too. runAI itself does not enter AI_ATTACK, so the switch to
    // that state has to come from here.
    void chase(std::int32_t playerX, std::int32_t playerY) override;
    void idleMove(std::int32_t playerX, std::int32_t playerY) override;
    void dropItem() override;
    void releaseSpirits() override;
    // Returning true makes runAI set AI_REST, whatever state was set inside the call.
    bool attack(std::int32_t playerX, std::int32_t playerY) override;
    bool interruptAttack() override;

    void spawnSlashRandom();

    bool attackRight = false;
    std::int32_t cooldownCounter = -1;
    std::unique_ptr<TextureHolder> slashSpark;
};

} // namespace suiryo::action::enemy
