#include "game/action/stage/ManagerStageHost.h"

#include "game/action/stage/StageData.h"

namespace suiryo::action::stage {

// Filled in as the object manager and the stage scene take shape.
void ManagerStageHost::setSceneFlags(std::int32_t) {}
void ManagerStageHost::startScreenEffect(lae::adv::effect::ShiftEffect*) {}
const lae::adv::effect::ShiftEffect* ManagerStageHost::currentScreenEffect() const {
    return nullptr;
}
void ManagerStageHost::preloadEnemies() {}
void ManagerStageHost::setMapSize(std::int32_t, std::int32_t) {}
void ManagerStageHost::emptyObjectLists() {}
void ManagerStageHost::spawnEnemy(std::int32_t, std::int32_t, std::int32_t) {}
void ManagerStageHost::shiftWorld(std::int32_t, std::int32_t) {}
void ManagerStageHost::updateWithoutInput() {}
void ManagerStageHost::placePlayer(std::int32_t, std::int32_t) {}
bool ManagerStageHost::playerFacesRight() const { return true; }
item::Item* ManagerStageHost::makeScroll(StageScroll, platform::gfx::Device*) { return nullptr; }
void ManagerStageHost::deleteScroll(item::Item*) {}
bool ManagerStageHost::isScrollTaken(const item::Item*) const { return false; }
void ManagerStageHost::markScrollTaken(item::Item*) {}
void ManagerStageHost::placeScroll(item::Item*, std::int32_t, std::int32_t) {}
bool ManagerStageHost::skillFlag(std::int32_t) const { return false; }

} // namespace suiryo::action::stage
