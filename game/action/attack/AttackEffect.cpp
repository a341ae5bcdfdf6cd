#include "game/action/attack/AttackEffect.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"

namespace suiryo::action::attack {

AttackEffect::AttackEffect() : ActionObject(obj::KIND_EFFECT) {}

bool AttackEffect::update() {
    age += 1;
    if (age > 100000) {
        age = 0;
    }
    return step();
}

bool ExpandEffect::step() {
    alpha -= alphaStep;
    scale += scaleStep;
    if (spark != nullptr) {
        spark->alpha = alpha;
    }
    return frameCounter >= 15;
}

bool ExpandEffect::draw(DirectGraphics& graphics) {
    if (spark == nullptr) {
        return false;
    }
    spark->setFlipHorizontal(facingRight);
    // Sparks of one attacker share its holder: each pushes its own fade
    // into the texture before it is queued.
    spark->alpha = alpha;
    Texture* texture = spark->prepare();
    if (texture == nullptr) {
        return false;
    }
    graphics.queueQuad(texture, 0, screenX, screenY, scale, scale, DirectGraphics::BLEND_ADD);
    return false;
}

} // namespace suiryo::action::attack
