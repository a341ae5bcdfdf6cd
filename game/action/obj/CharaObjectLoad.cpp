// Preloading a character's pictures and making its animation holders.
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/obj/CharaObject.h"

namespace suiryo::action::obj {

std::unique_ptr<TextureHolder> CharaObject::makeHolder(const llib::LString& name) const {
    // The caller gets a holder in every case, so the standard animation fields are not null once
    // loaded, even for a picture that was not found.
    auto made = std::make_unique<TextureHolder>(false);
    // A picture the cache lacks leaves the holder empty: nothing to show.
    Texture* texture = manager != nullptr ? manager::findTexture(name, *manager) : nullptr;
    if (texture != nullptr) {
        made->setTexture(texture);
    }
    return made;
}

// Each loader replaces its holder; the one it replaces may be current.
void CharaObject::replaceHolder(std::unique_ptr<TextureHolder>& field, const llib::LString& name) {
    // Has to be found out before the assignment, which deletes the old holder and would leave the
    // raw holder pointer dangling. The null test keeps a first load, where both pointers are null,
    // from making the new holder current.
    const bool current = holder != nullptr && holder == field.get();
    field = makeHolder(name);
    if (current) {
        setAnimation(field.get());
    }
}

// The subclass is asked for the picture name on each call, so a loader can be run again on its own
// to take up a changed name.
void CharaObject::loadWaitAnimation() {
    replaceHolder(waitAnimation, waitImage());
}
void CharaObject::loadWalkAnimation() {
    replaceHolder(walkAnimation, walkImage());
}
void CharaObject::loadDashAnimation() {
    replaceHolder(dashAnimation, dashImage());
}
void CharaObject::loadJumpUpAnimation() {
    replaceHolder(jumpUpAnimation, jumpUpImage());
}
void CharaObject::loadJumpDownAnimation() {
    replaceHolder(jumpDownAnimation, jumpDownImage());
}
void CharaObject::loadDamageAnimation() {
    replaceHolder(damageAnimation, damageImage());
}
void CharaObject::loadDeadAnimation() {
    replaceHolder(deadAnimation, deadImage());
}

void CharaObject::loadAnimations() {
    loadWaitAnimation();
    loadWalkAnimation();
    loadDashAnimation();
    loadJumpUpAnimation();
    loadJumpDownAnimation();
    loadDamageAnimation();
    loadDeadAnimation();
    loadEffectAnimation();
    loadEffectAnimation2();
    // This settles the flags and speed but picks no picture; updateAnimation does that.
    stand();
}

void CharaObject::preloadAll(platform::gfx::Device* device) {
    // The preloads come before loadAnimations because makeHolder only looks pictures up by name
    // and loads none itself.
    preloadWaitTexture(device);
    preloadWalkTexture(device);
    preloadDashTexture(device);
    preloadJumpUpTexture(device);
    preloadJumpDownTexture(device);
    preloadDamageTexture(device);
    preloadDeadTexture(device);
    preloadEffectTextures(device);
    preloadExtraTextures(device);
    loadAnimations();
}

} // namespace suiryo::action::obj
