#pragma once

#include "game/action/enemy/Enemy.h"

namespace suiryo::action::enemy {

// The body both snakes share: an 80-step steering chase and a leap that
// spawns one slash on each rising step. The kinds differ in pictures,
// tuning and the slash they spawn.
class SnakeBase : public Enemy {
public:
    SnakeBase();
    ~SnakeBase() override;

    void loadEffectAnimation() override;
    void preloadWaitTexture(platform::gfx::Device* device) override;
    void preloadWalkTexture(platform::gfx::Device* device) override;
    void preloadDashTexture(platform::gfx::Device* device) override;
    void preloadJumpUpTexture(platform::gfx::Device* device) override;
    void preloadJumpDownTexture(platform::gfx::Device* device) override;
    void preloadDamageTexture(platform::gfx::Device* device) override;
    void preloadDeadTexture(platform::gfx::Device* device) override;
    void preloadEffectTextures(platform::gfx::Device* device) override;
    void preloadAttackTexture(platform::gfx::Device* device) override;
    void chase(std::int32_t playerX, std::int32_t playerY) override;
    void dropItem() override;
    void releaseSpirits() override;
    bool attack(std::int32_t playerX, std::int32_t playerY) override;

    virtual void spawnSlash() = 0;

    bool attackRight = false;
    bool attackStarted = false;
    std::int32_t pauseCounter = -1;
    std::unique_ptr<TextureHolder> slashSpark;

protected:
    // A one-frame slash at the centre, its box +-offset by the attack side.
    void spawnSlashOf(std::int32_t damage, std::int32_t offset, std::int32_t halfWidth,
                      std::int32_t halfHeight);
};

// Enemy kind 3.
class Snake final : public SnakeBase {
public:
    Snake();

    llib::LString waitImage() override;
    llib::LString walkImage() override;
    llib::LString dashImage() override;
    llib::LString jumpUpImage() override;
    llib::LString jumpDownImage() override;
    llib::LString damageImage() override;
    llib::LString deadImage() override;
    llib::LString attackImage() override;
    void spawnSlash() override;
};

// Enemy kind 5: faster, tougher, with a bigger slash.
class RedSnake final : public SnakeBase {
public:
    RedSnake();

    llib::LString waitImage() override;
    llib::LString walkImage() override;
    llib::LString dashImage() override;
    llib::LString jumpUpImage() override;
    llib::LString jumpDownImage() override;
    llib::LString damageImage() override;
    llib::LString deadImage() override;
    llib::LString attackImage() override;
    void spawnSlash() override;
};

} // namespace suiryo::action::enemy
