/*
 * Runs one transition at a time and lends it the layer's texture and screen size. Installing
 * replaces the old effect, and each later update steps the new one until it reports its end.
 */
#include "adventure/effect/ScreenEffectLayer.h"

namespace lae::adv::effect {

ScreenEffectLayer::~ScreenEffectLayer() {
    clearEffect();
    delete texture;
}

void ScreenEffectLayer::createTexture(port::Device* device) {
    auto fresh = port::colorTexture(device, 1, 1, 0xFFFFFFFF);
    // Repoint the installed effect before the old texture is deleted, or it would draw through a
    // dangling pointer.
    if (effect != nullptr && effect->texture == texture && !effect->ownsTexture) {
        effect->texture = fresh.get();
    }
    delete texture;
    texture = fresh.release();
}

void ScreenEffectLayer::install(ShiftEffect* next) {
    clearEffect();
    effect = next;
    if (effect == nullptr) {
        return;
    }
    effect->texture = texture;
    effect->ownsTexture = false;
    effect->width = width;
    effect->height = height;
    removeWhenDone = effect->in;
    // A covering transition is invisible in the frame it is installed; a
    // revealing one covers the screen from that frame on.
    if (texture != nullptr) {
        texture->alpha = effect->in ? 255 : 0;
    }
    justStarted = true;
}

bool ScreenEffectLayer::update(bool skip) {
    if (effect == nullptr) {
        return true;
    }
    // The first update after an install only clears the flag, so progress is still 0 for that
    // frame.
    if (justStarted) {
        justStarted = false;
        return false;
    }
    if (holdGuard) {
        skip = false;
    }
    if (texture != nullptr) {
        // Restore full alpha before stepping: install() may have left it at 0, and FadeEffect
        // writes its own value during update().
        texture->alpha = 255;
    }
    if (!effect->update(skip)) {
        return false;
    }
    if (removeWhenDone) {
        clearEffect();
    }
    return true;
}

void ScreenEffectLayer::clearEffect() {
    delete effect;
    effect = nullptr;
}

} // namespace lae::adv::effect
