/*
 * Fades the talk window's picture in and out and draws the speaker's face over it once the fade is
 * over. startFade sets the state, update advances the counter, and draw turns the counter into the
 * picture's alpha.
 */
#include "adventure/cmp/ADVTalkArea.h"

#include <algorithm>

namespace lae::adv::cmp {

void ADVTalkArea::loadPicture(port::Device* device, const llib::LString& path) {
    picture = port::readPicture(device, path);
}

void ADVTalkArea::startFade(bool in) {
    counter = 0;
    visible = true;
    state = in ? kFadingIn : kFadingOut;
}

bool ADVTalkArea::update() {
    if (state != kFadingIn && state != kFadingOut) {
        return true;
    }
    counter += 10;
    if (counter <= kShownAlpha) {
        return false;
    }
    if (state == kFadingOut) {
        // Hidden, but in the shown state: the next text fades it in again.
        visible = false;
    }
    counter = 0;
    state = kShown;
    // A fade-out has left the alpha at 0, and draw does not set it in the shown state.
    if (picture != nullptr) {
        picture->alpha = kShownAlpha;
    }
    return true;
}

void ADVTalkArea::draw(port::DirectGraphics& graphics) {
    if (picture == nullptr || state == kHidden) {
        return;
    }
    if (state == kFadingIn) {
        picture->alpha = std::clamp(counter, 0, 255);
    } else if (state == kFadingOut) {
        // The counter runs 10, 20, up to 230, so the alpha falls 220, 210, down to 0.
        picture->alpha = std::clamp(kShownAlpha - counter, 0, 255);
    }
    port::queueSprite(graphics, picture.get(), x, y);
    if (state == kShown && face != nullptr) {
        port::queueSprite(graphics, face, x + faceOffsetX, y + faceOffsetY);
    }
}

} // namespace lae::adv::cmp
