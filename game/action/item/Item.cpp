/*
 * Holds what the stage's items share: movement, the timed disappearance, the picture and the hit
 * box. A concrete item supplies only imageName, which serves both as the file to read and as the
 * cache key, so preloadTexture must have run with a manager set before loadImage can find the
 * picture.
 */
#include "game/action/item/Item.h"

#include "framework/awt/Color.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"
#include "game/action/manager/ObjectManager.h"

namespace suiryo::action::item {

using llib::dxt::material::Texture;
using llib::dxt::material::TextureHolder;

obj::HitBox itemHitBox() {
    return obj::HitBox{0, 2, -11, 11, -10, 10};
}

Item::Item() : obj::ActionObject(obj::KIND_ITEM) {
    gravityLevel = 4;
}

Item::~Item() = default;

bool Item::update() {
    // Being frozen stops the movement only; the lifetime below still runs out.
    if (!frozen) {
        moveHorizontally();
        applyGravity();
    }
    if (lifetime <= 0) {
        return false;
    }
    ++itemCounter;
    if (itemCounter >= lifetime) {
        return true;
    }
    // Blinks for the last two fifths: the alpha toggles every ten updates.
    if (itemCounter >= lifetime * 3 / 5 && itemCounter % 10 == 0 && picture) {
        picture->alpha = picture->alpha == 255 ? 0 : 255;
    }
    return false;
}

void Item::preloadTexture(platform::gfx::Device* device) {
    auto* texture = new Texture();
    try {
        (void)texture->read(device, imageName(), llib::awt::Color(0u));
    } catch (...) {
        delete texture;
        throw;
    }
    if (manager == nullptr || !manager::registerTexture(imageName(), *manager, texture)) {
        delete texture;
    }
}

void Item::loadImage() {
    picture = std::make_unique<TextureHolder>(false);
    Texture* texture = manager ? manager::findTexture(imageName(), *manager) : nullptr;
    if (texture != nullptr) {
        picture->setTexture(texture);
    }
    picture->alpha = 255;
    // The animation gets a plain pointer; the holder itself stays owned by the item.
    setAnimation(picture.get());
}

SpecialItem::SpecialItem(std::int32_t scrollId) : scrollId(scrollId) {
    x = -100;
    y = -100;
    value = 1;
    hitBoxes.push_back(itemHitBox());
}

} // namespace suiryo::action::item
