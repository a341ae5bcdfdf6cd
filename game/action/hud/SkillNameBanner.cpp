/*
 * Runs the skill name banner as a small state machine: start picks the picture and the first
 * state, update moves on through holding and sliding, and draw reads the same fields without
 * changing them. The first update after start only leaves STARTING, so the holding count begins
 * one update later.
 */
#include "game/action/hud/SkillNameBanner.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "platform/debug/DebugOutput.h"

#include <string>

namespace suiryo::action::hud {

void SkillNameBanner::start(llib::dxt::material::Texture* picture) {
    texture = picture;
    offset = 0;
    counter = 0;
    alpha = 255;
    if (picture) {
        state = STARTING;
        picture->setAlpha(255);
    } else {
        state = OFF;
    }
}

void SkillNameBanner::update() {
    switch (state) {
    case STARTING:
        state = HOLDING;
        break;
    case HOLDING:
        platform::debugOutput("SND_counter = " + std::to_string(counter) + "\n");
        // The counter's value before the increase decides: 61 holding updates.
        if (counter++ >= 60) {
            state = SLIDING;
        }
        break;
    case SLIDING:
        alpha -= 30;
        offset += 2;
        // From 255 the alpha falls 225, 195 and so on to 15 in eight updates; the ninth gives -15,
        // which ends the slide and drops the picture pointer. The last offset drawn is 16.
        if (alpha > 0) {
            if (texture) {
                texture->setAlpha(alpha < 255 ? alpha : 255);
            }
        } else {
            alpha = 0;
            state = OFF;
            texture = nullptr;
        }
        break;
    default:
        break;
    }
}

void SkillNameBanner::draw(llib::dxt::DirectGraphics* graphics) {
    if (state == OFF || !texture) {
        return;
    }
    const bool wasCentred = graphics->centred;
    graphics->centred = false;
    graphics->drawSprite(texture, state == SLIDING ? x + offset : x, y);
    graphics->centred = wasCentred;
}

} // namespace suiryo::action::hud
