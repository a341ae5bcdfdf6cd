#include "game/action/stage/TokoyoStage2.h"

namespace suiryo::action::stage {

void TokoyoStage2::onMapChange(std::int32_t, std::int32_t) {}
std::unique_ptr<shift::Shifter> TokoyoStage2::createShifter(map::Map*, map::Map*,
                                                            const ScreenSize&) {
    return nullptr;
}
void TokoyoStage2::createScrollItem(platform::gfx::Device*) {}

} // namespace suiryo::action::stage
