/*
 * Draws an enemy's life as two stretched one-pixel textures, red first and yellow over it. Nothing
 * about an enemy is stored here: position and life arrive as arguments, so one object can draw
 * several bars in a frame.
 */
#include "game/action/hud/EnemyLifeDisplay.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

namespace suiryo::action::hud {

using llib::dxt::material::Texture;

EnemyLifeDisplay::EnemyLifeDisplay() = default;
EnemyLifeDisplay::~EnemyLifeDisplay() = default;

void EnemyLifeDisplay::create(platform::gfx::Device* device) {
    yellowTexture = std::make_unique<Texture>();
    (void)yellowTexture->createColorTexture(device, 1, 1, 0xFFFFFF00u);
    redTexture = std::make_unique<Texture>();
    (void)redTexture->createColorTexture(device, 1, 1, 0xFFFF0000u);
}

void EnemyLifeDisplay::draw(llib::dxt::DirectGraphics* graphics, std::int32_t centreX,
                            std::int32_t topY, std::int32_t width, std::int32_t life,
                            std::int32_t maximumLife) {
    if (!yellowTexture || !redTexture || maximumLife <= 0) {
        return;
    }
    const bool wasCentred = graphics->centred;
    graphics->centred = false;
    // Integer halving: a width of 25 at centre 100 starts at 100 - 12 = 88.
    const std::int32_t left = centreX - width / 2;
    redTexture->setAlpha(255);
    graphics->drawSprite(redTexture.get(), left, topY, static_cast<float>(width), 1.0f);
    // width x life / maximum in floating point: the yellow part of the bar.
    const float remaining =
        static_cast<float>(width) * static_cast<float>(life) / static_cast<float>(maximumLife);
    yellowTexture->setAlpha(255);
    // Must come after the red bar to cover it from the left: width 40 with life 30 of 120 gives 10
    // yellow pixels and leaves 30 red.
    graphics->drawSprite(yellowTexture.get(), left, topY, remaining, 1.0f);
    graphics->centred = wasCentred;
}

} // namespace suiryo::action::hud
