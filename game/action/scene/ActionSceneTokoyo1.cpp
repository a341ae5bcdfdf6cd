/*
 * Gives ActionScene the data and the clear test of one stage. The base calls createStage while
 * building, and isCleared both during play and after the closing fade, where false means a
 * restart.
 */
#include "game/action/scene/ActionSceneTokoyo1.h"

#include "game/action/stage/TokoyoStage1.h"
#include "game/data/PlayerData.h"

namespace suiryo::action {

ActionSceneTokoyo1::ActionSceneTokoyo1(llib::dxt::SceneList* owner, Setting* setting,
                                       data::PlayerData* playerData,
                                       const llib::LString& stageListPath)
    : ActionScene(owner, setting, playerData, stageListPath) {}

std::unique_ptr<stage::StageData> ActionSceneTokoyo1::createStage() {
    auto made = std::make_unique<stage::TokoyoStage1>(screenWidth, screenHeight);
    made->setStart(32, 526);
    return made;
}

bool ActionSceneTokoyo1::isCleared() {
    // Without player data the stage never counts as cleared.
    return playerData && playerData->hasSkillN;
}

} // namespace suiryo::action
