/*
 * Times a brief attack area inside isFinished, which AttackObject::update calls once per update,
 * and scatters the sparks of the random variant.
 */
#include "game/action/attack/Slash.h"

#include "foundation/util/MathUtil.h"

namespace suiryo::action::attack {

Slash::Slash(std::int32_t kind, std::int32_t delay, std::int32_t activeFrames)
    : AttackObject(kind), delay(delay), activeFrames(activeFrames) {}

// With delay 2 the third update clears BLINKING; activeFrames 1 then finishes the slash on the
// fourth.
bool Slash::isFinished() {
    if (!started) {
        const std::int32_t before = counter;
        counter += 1;
        if (before >= delay) {
            flags &= ~obj::BLINKING;
            started = true;
            counter = 0;
        }
        return activeFrames == 0;
    }
    activeFrames -= 1;
    return activeFrames == 0;
}

SlashRandom::SlashRandom(std::int32_t kind, std::int32_t delay, std::int32_t activeFrames)
    : Slash(kind, delay, activeFrames) {}

void SlashRandom::showHitEffect(std::int32_t targetX, std::int32_t targetY) {
    // The offset goes into the target before the halving, so the spark shifts by about half of it:
    // attack x 100, target 140 and offset 20 give 130 instead of 120.
    const std::int32_t offsetX = llib::util::getRandom(-35, 35);
    const std::int32_t offsetY = llib::util::getRandom(-65, 65);
    AttackObject::showHitEffect(targetX + offsetX, targetY + offsetY);
}

} // namespace suiryo::action::attack
