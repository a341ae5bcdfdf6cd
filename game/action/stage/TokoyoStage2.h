#pragma once

#include "game/action/stage/TokoyoStageBase.h"

#include <cstdint>
#include <memory>

namespace suiryo::action::stage {

// Stage 2: its checkpoint rules, its wipes between some maps, and the Tenge
// scroll in map 6 (not placed again once its skill is learnt).
class TokoyoStage2 final : public TokoyoStageBase {
public:
    using TokoyoStageBase::TokoyoStageBase;
    void onMapChange(std::int32_t fromId, std::int32_t toId) override;
    std::unique_ptr<shift::Shifter> createShifter(map::Map* from, map::Map* to,
                                                  const ScreenSize& size) override;
    void createScrollItem(platform::gfx::Device* device) override;
};

} // namespace suiryo::action::stage
