#pragma once

#include "game/action/scene/ActionScene.h"

namespace suiryo::action {

// Stage 1 (scene id 6): cleared once the RengeNoSho scroll is taken.
class ActionSceneTokoyo1 final : public ActionScene {
public:
    ActionSceneTokoyo1(llib::dxt::SceneList* owner, Setting* setting, data::PlayerData* playerData,
                       const llib::LString& stageListPath);

    std::unique_ptr<stage::StageData> createStage() override;
    bool isCleared() override;
    llib::LString missionImage() override { return u"image/ninmu_stg1.ltx"; }
    llib::LString bgmName() override { return u"sound/herb_stage.mid"; }
};

} // namespace suiryo::action
