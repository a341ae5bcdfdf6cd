/*
 * Animates the two life bars. decrease and increase change the value at once and choose a mode;
 * step, called each frame, then moves the widths after it, using trailValue as the life still
 * shown.
 */
#include "game/action/hud/LifeGauge.h"

namespace suiryo::action::hud {

LifeGauge::LifeGauge(std::int32_t maximum, std::int32_t value) : TwinGauge(maximum, value) {
    init();
    frontWidth = widthOf(value);
    backWidth = widthOf(value);
    trailValue = -1;
}

// The front bar drops at once; the back bar keeps the value before the first
// of a run of hits.
void LifeGauge::decrease(std::int32_t amount) {
    if (trailValue < 0 && mode != DAMAGED) {
        trailValue = value;
    }
    Gauge::decrease(amount);
    mode = DAMAGED;
    // Another hit restarts the 30-frame wait.
    counter = 0;
}

void LifeGauge::increase(std::int32_t amount) {
    trailValue = value;
    // Skips Gauge::increase, which would set frontWidth to the new value at once and spoil the
    // growth in step.
    MeterComponent::increase(amount);
    shownValue = value;
    mode = HEALING;
}

void LifeGauge::step() {
    switch (mode) {
    case DAMAGED:
        if (++counter == 30) {
            counter = 0;
            mode = SHRINKING;
        }
        break;
    case SHRINKING:
        // With trailValue 100 and value 97, three calls set 100, 99 and 98, and the third goes
        // straight on to 97 and ends.
        backWidth = trailWidth(trailValue - counter);
        ++counter;
        if (counter >= trailValue - value) {
            backWidth = trailWidth(trailValue - counter);
            mode = IDLE;
            counter = 0;
            trailValue = -1;
        }
        break;
    case HEALING:
        // Healing from 50 to 55 shows 52 and 54; 56 would overshoot, so the bars end at 55.
        trailValue += 2;
        if (trailValue < value) {
            frontWidth = widthOf(trailValue);
            backWidth = widthOf(trailValue);
        } else {
            mode = IDLE;
            counter = 0;
            trailValue = -1;
            frontWidth = widthOf(value);
            backWidth = widthOf(value);
        }
        break;
    default:
        break;
    }
}

void LifeGauge::refill() {
    value = maximum;
    shownValue = value;
    trailValue = -1;
    mode = IDLE;
    counter = 0;
    frontWidth = widthOf(value);
    backWidth = widthOf(value);
}

} // namespace suiryo::action::hud
