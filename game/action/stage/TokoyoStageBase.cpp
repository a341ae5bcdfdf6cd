#include "game/action/stage/TokoyoStageBase.h"

namespace suiryo::action::stage {

TokoyoStageBase::~TokoyoStageBase() = default;
void TokoyoStageBase::placeScrollItems() {}

} // namespace suiryo::action::stage
