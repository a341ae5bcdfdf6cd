#pragma once

#include "game/action/stage/TokoyoStageBase.h"

#include <cstdint>
#include <memory>

namespace suiryo::action::stage {

// Stage 1: its checkpoint rules and the Mitibiki scroll in map 6.
class TokoyoStage1 final : public TokoyoStageBase {
public:
    using TokoyoStageBase::TokoyoStageBase;
    void onMapChange(std::int32_t fromId, std::int32_t toId) override;
    void createScrollItem(platform::gfx::Device* device) override;
};

} // namespace suiryo::action::stage
