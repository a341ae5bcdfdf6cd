#pragma once

#include "game/action/scene/ActionScene.h"

namespace suiryo::action {

// Stage 2 (scene id 7): cleared in map 20 once no enemy waits or acts.
class ActionSceneTokoyo2 final : public ActionScene {
public:
    ActionSceneTokoyo2(llib::dxt::SceneList* owner, Setting* setting, data::PlayerData* playerData,
                       const llib::LString& stageListPath);

    std::unique_ptr<stage::StageData> createStage() override;
    bool isCleared() override;
    llib::LString missionImage() override { return u"image/ninmu_stg2.ltx"; }
    llib::LString bgmName() override { return u"sound/herb_stage.mid"; }
};

} // namespace suiryo::action
