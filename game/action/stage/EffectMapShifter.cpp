#include "game/action/stage/EffectMapShifter.h"

#include "adventure/effect/ShiftEffect.h"
#include "game/action/stage/StageHost.h"

namespace suiryo::action::stage::shift {

EffectMapShifter::EffectMapShifter(map::Map* from, map::Map* to,
                                   lae::adv::effect::ShiftEffect* cover,
                                   lae::adv::effect::ShiftEffect* reveal)
    : from(from), to(to), revealEffect(reveal), coverEffect(cover) {}

// An effect handed to the layer is the layer's; the others are still ours.
EffectMapShifter::~EffectMapShifter() {
    if (!coverStarted) {
        delete coverEffect;
    }
    if (!revealStarted) {
        delete revealEffect;
    }
}

void EffectMapShifter::start(StageHost* h) {
    host = h;
    coverStarted = true;
    host->startScreenEffect(coverEffect);
}

bool EffectMapShifter::running(const lae::adv::effect::ShiftEffect* effect) const {
    // Only an effect the layer still holds may be asked; once the layer has
    // let it go (replaced or ended) it has finished.
    return host != nullptr && host->currentScreenEffect() == effect && !effect->done;
}

bool EffectMapShifter::step() {
    if (!coverDone) {
        if (!coverStarted || running(coverEffect)) {
            return false;
        }
        coverDone = true;
    }
    if (revealStarted) {
        if (!revealDone && !running(revealEffect)) {
            revealDone = true;
        }
        return false;
    }
    // The screen is covered: uncover it, and the stage switches the map
    // behind the reveal.
    revealStarted = true;
    host->startScreenEffect(revealEffect);
    return true;
}

} // namespace suiryo::action::stage::shift
