/*
 * Keeps each user's drawing state apart from the texture itself. Since prepare overwrites the
 * texture's own fields, its result holds only until another holder of the same texture prepares.
 */
#include "framework/graphics/TextureHolder.h"

#include "framework/graphics/Texture.h"

namespace llib::dxt::material {

TextureHolder::TextureHolder(bool owned) : owned(owned) {}

TextureHolder::~TextureHolder() {
    if (owned && texture != nullptr) {
        delete texture;
        texture = nullptr;
    }
}

void TextureHolder::setTexture(Texture* t) {
    texture = t;
    flipHorizontal = t->flipHorizontal;
    flipVertical = t->flipVertical;
    alpha = t->alpha;
    frame = t->currentFrame;
}

bool TextureHolder::advance(std::int32_t steps) {
    if (steps < 0) {
        frame = 0;
    } else {
        frame += steps;
    }
    // Overshoot is dropped, not carried over: with 4 frames, frame 3 plus 3 steps gives 0, not 2.
    if (frame >= texture->frameCount) {
        frame = 0;
        return true;
    }
    return false;
}

Texture* TextureHolder::prepare() {
    if (texture == nullptr) {
        return nullptr;
    }
    texture->flipHorizontal = flipHorizontal;
    texture->flipVertical = flipVertical;
    texture->alpha = static_cast<std::int32_t>(packedAlpha(alpha));
    // Back to the first cell, so that step advances from there and not from where the last user
    // stopped.
    texture->currentFrame = 0;
    texture->cellColumn = 0;
    texture->cellRow = 0;
    texture->step(frame);
    return texture;
}

} // namespace llib::dxt::material
