/*
 * Supplies stage 2's checkpoint table, its scroll and a black wipe for four pairs of maps, which
 * checkHitMoveEvent takes ahead of the slide or wipe that standardShifter would choose.
 */
#include "game/action/stage/TokoyoStage2.h"

#include "adventure/effect/SoftEdgeEffect.h"
#include "game/action/map/Map.h"
#include "game/action/stage/EffectMapShifter.h"

#include <algorithm>

namespace suiryo::action::stage {

void TokoyoStage2::onMapChange(std::int32_t fromId, std::int32_t toId) {
    static constexpr CheckpointRule kRules[] = {
        {1, 13, 13, 96, 1164},
        {13, 14, 14, 2336, 846},
        {14, 6, 6, 3104, 526},
        {18, 19, 19, 96, 1038},
    };
    applyCheckpointRules(kRules, fromId, toId);
}

// Between these maps the stage always wipes, whatever the camera does.
std::unique_ptr<shift::Shifter> TokoyoStage2::createShifter(map::Map* from, map::Map* to,
                                                            const ScreenSize&) {
    // Sorted ids match a pair in both directions: 16 to 6 and 6 to 16 both give low 6 and high 16.
    const std::int32_t low = std::min(from->id, to->id);
    const std::int32_t high = std::max(from->id, to->id);
    bool vertical = false;
    if ((low == 6 && high == 16) || (low == 6 && high == 14)) {
        vertical = true;
    } else if (!((low == 17 && high == 18) || (low == 18 && high == 19))) {
        // Null leaves the choice to standardShifter.
        return nullptr;
    }
    using lae::adv::effect::AlphaShiftEffect;
    // The third argument stays false, so the wipe runs the same way whichever map is left.
    auto* cover = new AlphaShiftEffect(false, vertical, false, 25);
    auto* reveal = new AlphaShiftEffect(true, vertical, false, 25);
    cover->setColor(llib::awt::Color(0, 0, 0, 255));
    reveal->setColor(llib::awt::Color(0, 0, 0, 255));
    return std::make_unique<shift::EffectMapShifter>(from, to, cover, reveal);
}

void TokoyoStage2::createScrollItem(platform::gfx::Device* device) {
    item::SpecialItem* scroll = host().makeScroll(StageScroll::Tenge, device);
    // Once skill JN is learnt the scroll is not placed again.
    if (scroll != nullptr && host().skillFlag(5)) {
        host().markScrollTaken(scroll);
    }
    // A taken scroll is added as well: placeScrollItems skips it, and the base destructor still
    // deletes it.
    placements.push_back({6, 42, 8, scroll});
}

} // namespace suiryo::action::stage
