#include "game/action/stage/EffectMapShifter.h"

#include "adventure/effect/ShiftEffect.h"
#include "game/action/stage/StageHost.h"

namespace suiryo::action::stage::shift {

EffectMapShifter::EffectMapShifter(map::Map* from, map::Map* to,
                                   lae::adv::effect::ShiftEffect* cover,
                                   lae::adv::effect::ShiftEffect* reveal)
    : from(from), to(to), revealEffect(reveal), coverEffect(cover) {}

EffectMapShifter::~EffectMapShifter() {
    if (!coverStarted) {
        delete coverEffect;
    }
    if (!revealStarted) {
        delete revealEffect;
    }
}

void EffectMapShifter::start(StageHost* h) { host = h; }
bool EffectMapShifter::step() { return false; }
bool EffectMapShifter::running(const lae::adv::effect::ShiftEffect*) const { return false; }

} // namespace suiryo::action::stage::shift
