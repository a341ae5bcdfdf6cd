/*
 * Supplies stage 1's checkpoint table and puts its one scroll, at column 42, row 8 of map 6, into
 * placements, from which placeScrollItems later hands it to the manager.
 */
#include "game/action/stage/TokoyoStage1.h"

namespace suiryo::action::stage {

void TokoyoStage1::onMapChange(std::int32_t fromId, std::int32_t toId) {
    static constexpr CheckpointRule kRules[] = {
        {2, 3, 3, 480, 526},
        {4, 6, 6, 32, 526},
        {8, 9, 9, 96, 526},
        // Leaving map 10 for 11 keeps the checkpoint in map 10.
        {10, 11, 10, 384, 142},
    };
    applyCheckpointRules(kRules, fromId, toId);
}

void TokoyoStage1::createScrollItem(platform::gfx::Device* device) {
    placements.push_back({6, 42, 8, host().makeScroll(StageScroll::Mitibiki, device)});
}

} // namespace suiryo::action::stage
