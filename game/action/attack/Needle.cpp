#include "game/action/attack/Needle.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/map/Map.h"

namespace suiryo::action::attack {

Needle::Needle(std::int32_t kind) : AttackObject(kind) {}

bool Needle::update() {
    // Made inactive like every enemy attack, the needle becomes active in
    // its first update; otherwise it could never hit.
    flags &= ~obj::BLINKING;
    return AttackObject::update();
}

bool Needle::isFinished() {
    x += obj::truncated(speedX);
    y += obj::truncated(speedY);
    const map::Map* map = manager != nullptr ? manager->currentMap() : nullptr;
    if (map == nullptr || map->blockWidth <= 0 || map->blockHeight <= 0 || x < 0 || y < 0) {
        return false;
    }
    // Off the map's cells the needle flies on; the screen test removes it.
    return map->asiba(x / map->blockWidth, y / map->blockHeight) == 2;
}

bool Needle::draw(DirectGraphics& graphics) {
    if (holder == nullptr) {
        return false;
    }
    Texture* texture = holder->prepare();
    if (texture == nullptr) {
        return false;
    }
    if ((flags & obj::BLINKING) != 0) {
        texture->setAlpha(150);
    }
    texture->setFlip(false, facingRight);
    graphics.drawSprite(texture, angle, screenX, screenY, 1.0f, 1.0f, texture->getCellWidth() / 2,
                        texture->getCellHeight() / 2, 0xFFFFFFFFu);
    return true;
}

llib::LString Needle::imageName() {
    return llib::LString(u"image/test_bullet.ltx");
}

} // namespace suiryo::action::attack
