/*
 * Draws the icon turned about its centre, or nothing while it is hidden or has no texture, and
 * puts the context's centred flag back afterwards.
 */
#include "game/action/pause/SelectIcon.h"

#include "framework/graphics/DirectGraphics.h"

namespace suiryo::action::pause {

void SelectIcon::draw(llib::dxt::DirectGraphics* graphics) {
    if (!visible || !texture) {
        return;
    }
    const bool wasCentred = graphics->centred;
    graphics->centred = true;
    graphics->drawRotatedSprite(texture, angle, x, y, 1.0f);
    graphics->centred = wasCentred;
}

} // namespace suiryo::action::pause
