#include "game/action/stage/TokoyoStage1.h"

namespace suiryo::action::stage {

void TokoyoStage1::onMapChange(std::int32_t, std::int32_t) {}
void TokoyoStage1::createScrollItem(platform::gfx::Device*) {}

} // namespace suiryo::action::stage
