// What a defeated enemy leaves, its picture preloads and the attacks it
// hands to the object manager.
#include "framework/cache/TextureCache.h"
#include "framework/graphics/Texture.h"
#include "game/action/attack/AttackObject.h"
#include "game/action/enemy/Enemy.h"
#include "game/action/item/Cherry.h"
#include "game/action/item/EvilSpirit.h"
#include "game/action/manager/ObjectManager.h"
#include "platform/random/Random.h"

namespace suiryo::action::enemy {

namespace {

// Reads a picture with the given reader unless the cache holds it already
// (the first read of a name is the one that counts) and hands it over.
template <typename Read>
void preloadInto(manager::ObjectManager* owner, const llib::LString& name, Read read) {
    if (owner == nullptr || owner->textureCache == nullptr ||
        owner->textureCache->find(name) != nullptr) {
        return;
    }
    auto texture = std::make_unique<Texture>();
    read(*texture);
    if (manager::registerTexture(name, *owner, texture.get())) {
        (void)texture.release();
    }
}

} // namespace

void Enemy::preloadCells(platform::gfx::Device* device, const llib::LString& name,
                         std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t count) {
    preloadInto(manager, name, [&](Texture& texture) {
        (void)texture.readAnimation(device, name, cellWidth, cellHeight, count,
                                    llib::awt::Color(0u));
    });
}

void Enemy::preloadSeeThrough(platform::gfx::Device* device, const llib::LString& name) {
    preloadInto(manager, name,
                [&](Texture& texture) { (void)texture.readAutoSeeThrough(device, name); });
}

void Enemy::preloadWhole(platform::gfx::Device* device, const llib::LString& name) {
    preloadInto(manager, name,
                [&](Texture& texture) { (void)texture.read(device, name, llib::awt::Color(0u)); });
}

void Enemy::dropItem() {
    dropCherry(30);
}

void Enemy::releaseSpirits() {
    releaseSpirit(100, x, y);
}

void Enemy::dropCherry(std::int32_t threshold) {
    // The cherry is made whether or not the draw keeps it.
    auto cherry = std::make_unique<item::Cherry>(20);
    if (platform::crtRand() % 100 <= threshold) {
        placeCherry(std::move(cherry));
    }
}

void Enemy::placeCherry(std::unique_ptr<item::Cherry> cherry) {
    if (manager == nullptr) {
        return;
    }
    cherry->lifetime = item::Cherry::kDropLifetime;
    cherry->manager = manager;
    cherry->x = x;
    cherry->y = y;
    cherry->loadImage();
    manager->heal_item.push_back(cherry.release());
}

void Enemy::releaseSpirit(std::int32_t value, std::int32_t sx, std::int32_t sy) {
    if (manager == nullptr) {
        return;
    }
    auto spirit = std::make_unique<item::EvilSpirit>(value);
    spirit->manager = manager;
    spirit->x = sx;
    spirit->y = sy;
    spirit->setUp();
    manager->sprits.push_back(spirit.release());
}

void Enemy::spawnAttack(attack::AttackObject* attackObject) {
    std::unique_ptr<attack::AttackObject> owned(attackObject);
    if (manager == nullptr) {
        return;
    }
    owned->manager = manager;
    manager->attack_enemy.push_back(owned.release());
}

} // namespace suiryo::action::enemy
