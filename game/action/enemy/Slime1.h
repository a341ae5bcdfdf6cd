#pragma once

#include "game/action/enemy/Enemy.h"

namespace suiryo::action::attack {
class Tackle;
} // namespace suiryo::action::attack

namespace suiryo::action::enemy {

// Enemy kind 1: a small slime that hops at the player with a tackle riding
// on its body.
class Slime1 final : public Enemy {
public:
    Slime1();
    ~Slime1() override;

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
    llib::LString attackImage() override;
    void preloadAttackTexture(platform::gfx::Device* device) override;
    void dropItem() override;
    void releaseSpirits() override;
    bool attack(std::int32_t playerX, std::int32_t playerY) override;
    bool interruptAttack() override;

    bool attackRight = false;
    bool attackStarted = false;
    std::int32_t restCounter = -1;
    // The running tackle, owned by the manager's enemy-attack list; cleared
    // by the tackle itself when the manager deletes it.
    attack::Tackle* tackle = nullptr;
    std::unique_ptr<TextureHolder> tackleSpark;

private:
    void dropTackle();
};

} // namespace suiryo::action::enemy
