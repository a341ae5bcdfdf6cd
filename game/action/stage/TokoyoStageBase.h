#pragma once

#include "game/action/stage/StageData.h"

#include <cstdint>
#include <vector>

namespace suiryo::action::stage {

// Where a stage's scroll waits: a block of one of its maps. The stage owns
// the item (through its host).
struct ItemPlacement {
    std::int32_t mapId = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;
    item::SpecialItem* item = nullptr;
};

// What both Tokoyo stages share: the scroll placements.
class TokoyoStageBase : public StageData {
public:
    using StageData::StageData;
    ~TokoyoStageBase() override;

    // Hands every untaken scroll of the current map to the manager.
    void placeScrollItems() override;

    std::vector<ItemPlacement> placements;
};

} // namespace suiryo::action::stage
