/*
 * Frees the texture on destruction only when the effect owns it.
 */
#include "adventure/effect/IEffect.h"

namespace lae::adv::effect {

IEffect::~IEffect() {
    if (ownsTexture) {
        delete texture;
    }
}

} // namespace lae::adv::effect
