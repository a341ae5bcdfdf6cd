/*
 * Gives ActionScene the data and the clear test of a stage that is won by emptying its last map of
 * enemies.
 */
#include "game/action/scene/ActionSceneTokoyo2.h"

#include "game/action/manager/ObjectManager.h"
#include "game/action/map/Map.h"
#include "game/action/stage/TokoyoStage2.h"

namespace suiryo::action {

ActionSceneTokoyo2::ActionSceneTokoyo2(llib::dxt::SceneList* owner, Setting* setting,
                                       data::PlayerData* playerData,
                                       const llib::LString& stageListPath)
    : ActionScene(owner, setting, playerData, stageListPath) {}

std::unique_ptr<stage::StageData> ActionSceneTokoyo2::createStage() {
    auto made = std::make_unique<stage::TokoyoStage2>(screenWidth, screenHeight);
    made->setStart(416, 526);
    return made;
}

bool ActionSceneTokoyo2::isCleared() {
    // The map is tested first, since other maps may be free of enemies too. One enemy in either
    // list is enough to keep the stage going.
    return stage && stage->currentMap && stage->currentMap->id == 20 && objectManager &&
           objectManager->enemy.empty() && objectManager->active_enemy.empty();
}

} // namespace suiryo::action
