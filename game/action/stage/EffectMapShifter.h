#pragma once

#include "game/action/stage/Shifter.h"

#include <cstdint>

namespace lae::adv::effect {
class ShiftEffect;
}
namespace suiryo::action::map {
class Map;
}

namespace suiryo::action::stage::shift {

// Covers the screen with one effect, switches the map behind it and
// uncovers it with the other. The effect layer deletes an effect when the
// next one is installed and a revealing one when it ends, so the transition
// remembers what it has seen and only looks at an effect while the layer
// still holds it.
class EffectMapShifter final : public Shifter {
public:
    // Takes both effects; deletes those never handed to the layer.
    EffectMapShifter(map::Map* from, map::Map* to, lae::adv::effect::ShiftEffect* cover,
                     lae::adv::effect::ShiftEffect* reveal);
    ~EffectMapShifter() override;

    // Starts the cover effect.
    void start(StageHost* host) override;
    // False while covering; at the first frame after the cover has finished
    // starts the reveal and answers true (the switch point); false after.
    bool step() override;
    // The stage scene draws the current map itself.
    void drawBack(llib::dxt::DirectGraphics&) override {}
    void drawFront(llib::dxt::DirectGraphics&) override {}

    bool coverFinished() const { return coverDone; }
    bool revealFinished() const { return revealDone; }

    map::Map* from;
    map::Map* to;
    StageHost* host = nullptr;
    lae::adv::effect::ShiftEffect* revealEffect;
    lae::adv::effect::ShiftEffect* coverEffect;

private:
    // Whether the layer still runs this effect (it holds it and it is not done).
    bool running(const lae::adv::effect::ShiftEffect* effect) const;

    bool coverStarted = false;
    bool coverDone = false;
    bool revealStarted = false;
    bool revealDone = false;
};

} // namespace suiryo::action::stage::shift
