#pragma once

#include "game/action/enemy/Enemy.h"

namespace suiryo::action::enemy {

// Enemy kind 6: a heavy mud man that watches, approaches or sinks into the
// ground, travels underground toward the player and rises under it with an
// upward slash, and punches when close. Kind 7 shares the body.
class MudManTypeS : public Enemy {
public:
    static constexpr std::int32_t MODE_WATCH = 1;
    static constexpr std::int32_t MODE_APPROACH = 2;
    static constexpr std::int32_t MODE_SINK = 3;
    static constexpr std::int32_t MODE_UNDERGROUND = 4;
    static constexpr std::int32_t MODE_RISE = 5;

    MudManTypeS();
    ~MudManTypeS() override;

    bool hitTest(ActionObject& other) override;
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
    void takeDamage(std::int32_t amount, std::int32_t knockX, std::int32_t knockY,
                    std::int32_t stun) override;
    llib::LString attackImage() override;
    void preloadAttackTexture(platform::gfx::Device* device) override;
    void chase(std::int32_t playerX, std::int32_t playerY) override;
    void dropItem() override;
    void releaseSpirits() override;
    bool attack(std::int32_t playerX, std::int32_t playerY) override;

    // The y below which a sinking mud man is underground.
    virtual std::int32_t sinkDepth() const;

    void spawnPunch();
    void spawnRiseSlash();
    void startSinking();

    std::int32_t undergroundTime = 180;
    std::int32_t undergroundCounter = 0;
    std::int32_t mode = MODE_WATCH;
    std::int32_t groundY = 0;
    std::int32_t punchTimer = -1;
    std::unique_ptr<TextureHolder> punchSpark;

private:
    void watch(std::int32_t playerX, std::int32_t playerY);
    void approach(std::int32_t playerX, std::int32_t playerY);
    void travelUnderground(std::int32_t playerX);
    void rise();
};

// Enemy kind 7: a tougher mud man that sinks deeper and drops a cherry and
// five spirits.
class MudManTypeS2 final : public MudManTypeS {
public:
    MudManTypeS2();

    llib::LString waitImage() override;
    llib::LString walkImage() override;
    llib::LString dashImage() override;
    llib::LString jumpUpImage() override;
    llib::LString jumpDownImage() override;
    llib::LString damageImage() override;
    llib::LString deadImage() override;
    llib::LString attackImage() override;
    void dropItem() override;
    void releaseSpirits() override;
    std::int32_t sinkDepth() const override;
};

} // namespace suiryo::action::enemy
