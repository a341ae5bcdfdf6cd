/*
 * Steps a fade or a shake on one picture and draws the result. An update advances progress by one
 * frame; a draw then passes its position through place() and hands the picture to the port. The
 * fade works by writing the texture's alpha and the shake by moving the position, so drawing
 * itself changes nothing in the effect.
 */
#include "adventure/effect/DirectEffect.h"

#include <algorithm>

namespace lae::adv::effect {

void DirectEffect::draw(port::DirectGraphics& graphics, std::int32_t x, std::int32_t y) {
    if (texture == nullptr) {
        return;
    }
    place(x, y);
    port::drawSprite(graphics, texture, x, y);
}

void DirectEffect::queueDraw(port::DirectGraphics& graphics, std::int32_t x, std::int32_t y) {
    if (texture == nullptr) {
        return;
    }
    place(x, y);
    port::queueSprite(graphics, texture, x, y);
}

DirectAlphaBlend::DirectAlphaBlend(bool in, std::int32_t speed) : speed(speed) {
    this->in = in;
}

bool DirectAlphaBlend::update(bool skip) {
    bool finished = false;
    if (progress < 255) {
        progress += speed;
    }
    // The exact hit is tested before the clamp: a speed of 51 finishes on the fifth update, while
    // 100 runs 100, 200, 255 and finishes on the fourth.
    if (progress == 255) {
        finished = true;
    } else if (skip) {
        progress = 255;
        finished = true;
    } else if (progress > 255) {
        // Clamped now, finished at the next update.
        progress = 255;
    }
    if (texture != nullptr) {
        texture->alpha = std::clamp(in ? progress : 255 - progress, 0, 255);
    }
    return finished;
}

ShakeDirectEffect::ShakeDirectEffect(std::int32_t amplitude, std::int32_t repeats)
    : amplitude(amplitude), repeats(repeats) {
    done = repeats < 0;
}

bool ShakeDirectEffect::update(bool) {
    progress += 1;
    // A round is eight updates, so two repeats end on the 16th; a negative count keeps cycling.
    if (progress >= 8) {
        progress = 0;
        if (repeats > 0) {
            repeats -= 1;
        }
    }
    return repeats <= 0;
}

void ShakeDirectEffect::place(std::int32_t& x, std::int32_t& y) const {
    const auto i = static_cast<std::size_t>(progress & 7);
    x += offsetsX[i] * amplitude;
    y += offsetsY[i] * amplitude;
}

} // namespace lae::adv::effect
