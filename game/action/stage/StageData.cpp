#include "game/action/stage/StageData.h"

namespace suiryo::action::stage {

StageData::StageData(std::int32_t screenWidth, std::int32_t screenHeight)
    : screenWidth(screenWidth), screenHeight(screenHeight), screenSize(screenWidth, screenHeight) {}

StageData::~StageData() = default;

std::unique_ptr<shift::Shifter> StageData::createShifter(map::Map*, map::Map*, const ScreenSize&) {
    return nullptr;
}
void StageData::placeScrollItems() {}
void StageData::loadStageList(const llib::LString&, platform::gfx::Device*) {}
void StageData::enterMap() {}
void StageData::selectMap() {}
void StageData::spawnEnemies() {}
bool StageData::checkHitMoveEvent(std::int32_t, std::int32_t, bool) { return false; }
bool StageData::stepShifter() { return false; }
std::int32_t StageData::horizontalCamera(std::int32_t, bool, std::int32_t) const { return 0; }
std::int32_t StageData::clampCameraY(std::int32_t, std::int32_t) const { return 0; }
std::int32_t StageData::horizontalCameraClass(std::int32_t, bool, std::int32_t) const { return 6; }
std::int32_t StageData::verticalCameraClass(std::int32_t, std::int32_t) const { return 6; }
StageHost& StageData::host() { return *hostOverride; }
map::Map* StageData::findMap(std::int32_t) const { return nullptr; }

} // namespace suiryo::action::stage
