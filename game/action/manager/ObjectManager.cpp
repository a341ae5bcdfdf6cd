#include "game/action/manager/ObjectManager.h"

namespace suiryo::action::manager {

bool registerTexture(const llib::LString&, ObjectManager&, llib::dxt::material::Texture*) {
    return false;
}
llib::dxt::material::Texture* findTexture(const llib::LString&, ObjectManager&) {
    return nullptr;
}

ObjectManager::ObjectManager() = default;
ObjectManager::~ObjectManager() = default;
void ObjectManager::createPlayer() {}
enemy::Enemy* ObjectManager::createEnemy(std::int32_t) {
    return nullptr;
}
void ObjectManager::preloadEnemies() {}
void ObjectManager::create(platform::gfx::Device*) {}
bool ObjectManager::update(llib::dxt::event::InputInterface*) {
    return false;
}
void ObjectManager::draw(llib::dxt::DirectGraphics&) {}
void ObjectManager::followCamera() {}
std::int32_t ObjectManager::clampCameraY(std::int32_t, std::int32_t) const {
    return 0;
}
bool ObjectManager::isOnScreen(const obj::ActionObject&) const {
    return true;
}
void ObjectManager::shiftWorld(std::int32_t, std::int32_t) {}
void ObjectManager::startSkillBanner(llib::dxt::material::Texture*) {}
std::int32_t ObjectManager::sumCombo() {
    return comboCount;
}
bool ObjectManager::stepChara(obj::CharaObject&) {
    return false;
}
void ObjectManager::activateEnemies() {}
void ObjectManager::pushBodies() {}
void ObjectManager::checkAttackHits() {}
void ObjectManager::checkPickups() {}
void ObjectManager::absorbSpirits() {}
void ObjectManager::preloadItemPictures(platform::gfx::Device*) {}
void ObjectManager::preloadSpiritPicture(platform::gfx::Device*) {}
void ObjectManager::clearObjects() {}
map::Map* ObjectManager::currentMap() const {
    return nullptr;
}
std::int32_t ObjectManager::attackMask() const {
    return 16;
}
std::int32_t ObjectManager::jumpMask() const {
    return 32;
}
std::int32_t ObjectManager::skillMask() const {
    return 64;
}
std::int32_t ObjectManager::soakMask() const {
    return 128;
}
std::int32_t ObjectManager::liberateMask() const {
    return 256;
}

} // namespace suiryo::action::manager
