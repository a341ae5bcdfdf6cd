/*
 * Runs hit sparks: setSpark gives the effect a private holder on a shared texture, update ages it
 * and passes on the result of step, and draw queues the picture. step and draw share alpha and
 * scale, so the fade and growth seen are those of the latest step.
 */
#include "game/action/attack/AttackEffect.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"

namespace suiryo::action::attack {

std::unique_ptr<TextureHolder> holderOn(const TextureHolder* picture) {
    auto made = std::make_unique<TextureHolder>(false);
    if (picture != nullptr && picture->texture != nullptr) {
        made->setTexture(picture->texture);
        made->flipHorizontal = picture->flipHorizontal;
        made->flipVertical = picture->flipVertical;
        made->alpha = picture->alpha;
        made->frame = picture->frame;
    }
    return made;
}

AttackEffect::AttackEffect() : ActionObject(obj::KIND_EFFECT) {}

AttackEffect::~AttackEffect() = default;

void AttackEffect::setSpark(const TextureHolder* picture) {
    // A null picture leaves spark null, which step and draw both check for.
    sparkHolder = picture != nullptr ? holderOn(picture) : nullptr;
    spark = sparkHolder.get();
}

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
    // Sparks share the texture: each pushes its own fade into it before it
    // is queued.
    spark->alpha = alpha;
    Texture* texture = spark->prepare();
    if (texture == nullptr) {
        return false;
    }
    graphics.queueQuad(texture, 0, screenX, screenY, scale, scale, DirectGraphics::BLEND_ADD);
    return false;
}

} // namespace suiryo::action::attack
