/*
 * Steps a picture through fade in, hold and fade out, one update call per frame, and draws it
 * centred. The states share one counter, which goes back to 0 when the fade in and the hold end,
 * so the fade out can start from 0. update does not leave FINISHED by itself: the owner has to set
 * FADING_OUT.
 */
#include "game/action/hud/AlphaParts.h"

#include "framework/awt/Color.h"
#include "framework/graphics/DirectGraphics.h"

#include <algorithm>

namespace suiryo::action::hud {

using llib::dxt::material::Texture;

AlphaParts::AlphaParts(std::int32_t x, std::int32_t y, std::int32_t fadeInStep,
                       std::int32_t fadeOutStep, std::int32_t holdFrames)
    : fadeInStep(fadeInStep), fadeOutStep(fadeOutStep), holdFrames(holdFrames) {
    this->x = x;
    this->y = y;
}

void AlphaParts::loadImage(platform::gfx::Device* device, const llib::LString& path) {
    auto loaded = std::make_unique<Texture>();
    (void)loaded->read(device, path, llib::awt::Color(0u));
    loaded->setAlpha(0);
    // Stored last, so a read that throws leaves the earlier picture in place.
    texture = std::move(loaded);
}

bool AlphaParts::update() {
    switch (state) {
    case FADING_IN:
        counter += fadeInStep;
        // With a step of 50, five calls reach 250 and the sixth, at 300, sets full alpha and
        // starts the hold.
        if (counter > 255) {
            counter = 0;
            state = HOLDING;
            if (texture) {
                texture->setAlpha(255);
            }
        } else if (texture) {
            texture->setAlpha(std::max(counter, 0));
        }
        return false;
    case HOLDING:
        // The counter is already 1 at the first test, so holdFrames has to be at least 1.
        if (++counter == holdFrames) {
            counter = 0;
            state = FINISHED;
        }
        return false;
    case FINISHED:
        return true;
    case FADING_OUT:
        counter += fadeOutStep;
        if (counter > 255) {
            counter = 255;
            state = HIDDEN;
        }
        if (texture) {
            texture->setAlpha(std::clamp(255 - counter, 0, 255));
        }
        return false;
    default:
        return false;
    }
}

void AlphaParts::draw(llib::dxt::DirectGraphics* graphics) {
    if (state == HIDDEN || !texture) {
        return;
    }
    const bool wasCentred = graphics->centred;
    graphics->centred = true;
    graphics->drawSprite(texture.get(), x, y, 1.0f);
    graphics->centred = wasCentred;
}

} // namespace suiryo::action::hud
