#pragma once

#include "game/action/obj/CharaObject.h"

#include <cstdint>
#include <memory>

namespace suiryo::action::player {

// The liberation power of the player character: bought with a full flower
// gauge, it starts with an unhittable animation and a shock wave, then keeps
// an aura around the character for liberationLength frames.
class Liberator : public obj::CharaObject {
public:
    Liberator();
    ~Liberator() override;

    void onAnimationWrap() override;
    bool hitTest(obj::ActionObject& other) override;
    bool draw(obj::DirectGraphics& graphics) override;
    void loadAnimations() override;
    void preloadAll(platform::gfx::Device* device) override;
    void die() override;
    bool chooseSpecialAnimation(std::int32_t& flagsCopy) override;
    void think() override;

    virtual llib::LString shockWaveImage();
    virtual llib::LString auraImage();
    virtual llib::LString auraCentreImage();
    virtual llib::LString liberateImage() = 0;
    virtual void preloadLiberateTexture(platform::gfx::Device* device) = 0;
    virtual bool stepPlayer() = 0;

    void startLiberation();
    void endLiberation();
    // No countdown, shock wave or aura left: the fields of a fresh start
    // (the flags are the caller's).
    void clearLiberation();
    void loadEffectHolders();

    std::int32_t shockX = -1000;
    std::int32_t shockY = -1000;
    std::int32_t liberationCountdown = 0;
    std::int32_t liberationLength = 1000;
    std::int32_t liberateFramesPerCell = 0;
    std::int32_t auraAlpha = 0;
    std::int32_t shockCounter = -1;
    std::int32_t auraCounter = -1;
    std::int32_t rotation = 0;
    std::int32_t shockDelayCells = 0;
    float auraCentreScale = 0.0f;
    float shockScale = 0.0f;
    std::unique_ptr<obj::TextureHolder> shockWaveAnimation;
    std::unique_ptr<obj::TextureHolder> auraAnimation;
    std::unique_ptr<obj::TextureHolder> auraCentreAnimation;
    std::unique_ptr<obj::TextureHolder> liberateAnimation;

protected:
    // Picture preloads into the manager's cache under the file name; a name
    // cached already keeps its first texture (the new one is discarded).
    void cacheCells(platform::gfx::Device* device, const llib::LString& name,
                    std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t count,
                    bool seeThrough);
    void cacheWhole(platform::gfx::Device* device, const llib::LString& name, bool seeThrough);
    // Makes the holder current unless it is.
    void showHolder(obj::TextureHolder* animation);

private:
    // The receiver's flower value and the stage scene's flower gauge to 0.
    void emptyFlowerGauge();
    // No shock wave, aura counter or countdown left running.
    void stopShockAndCountdown();
    void stepAura();
    void stepShock();
    void drawLiberation(obj::DirectGraphics& graphics);
};

} // namespace suiryo::action::player
