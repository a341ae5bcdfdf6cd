#include "game/action/hud/ComboNumber.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

namespace suiryo::action::hud {

ComboNumber::ComboNumber() = default;
ComboNumber::~ComboNumber() = default;

void ComboNumber::draw(llib::dxt::DirectGraphics* graphics) {
    if (state == HIDDEN || digit < 0 || !holder.texture) {
        return;
    }
    // The cell of the digit: advanced from 0 digit times, wrapping at ten.
    (void)holder.advance(-1);
    (void)holder.advance(digit);
    llib::dxt::material::Texture* picture = holder.prepare();
    graphics->centred = true;
    graphics->drawSprite(picture, x, y, state == POPPING ? scale : 1.0f);
}

} // namespace suiryo::action::hud
