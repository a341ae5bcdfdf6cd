/*
 * Covers or uncovers the screen with parallel bands that all grow or shrink together. update
 * drives the progress through count, and collect turns it into one strip per band, or two crossing
 * ones in the cross variant, which shares interval.
 */
#include "adventure/effect/BlindEffect.h"

namespace lae::adv::effect {

// A speed of zero or less becomes 30, since collect divides by the band size.
BlindEffect::BlindEffect(bool in, bool vertical, bool reversed, std::int32_t speed)
    : ShiftEffect(in), vertical(vertical), reversed(reversed), bandSize(speed > 0 ? speed : 30) {}

bool BlindEffect::update(bool skip) {
    return count(bandSize, step, skip);
}

// Gives band i's covered strip, growing with p when going out and shrinking when coming in. For n
// 30, i 1, p 10 it is 30 to 40 going out (reversed 50 to 60) and 30 to 50 coming in (reversed 40
// to 60).
void BlindEffect::interval(bool in, bool reversed, std::int32_t n, std::int32_t i, std::int32_t p,
                           std::int32_t& from, std::int32_t& to) {
    if (!in) {
        from = reversed ? n * (i + 1) - p : n * i;
        to = reversed ? n * (i + 1) : n * i + p;
    } else {
        from = reversed ? n * i + p : n * i;
        to = reversed ? n * (i + 1) : n * i + n - p;
    }
}

void BlindEffect::collect(std::vector<EffectRect>& out) const {
    // The last band may lie partly off screen.
    const std::int32_t bands = (vertical ? height : width) / bandSize + 1;
    for (std::int32_t i = 0; i < bands; ++i) {
        std::int32_t from = 0;
        std::int32_t to = 0;
        interval(in, reversed, bandSize, i, progress, from, to);
        band(out, vertical, from, to, solid());
    }
}

CrossBlindEffect::CrossBlindEffect(bool in, bool reversed, std::int32_t speed)
    : ShiftEffect(in), reversed(reversed), bandSize(speed > 0 ? speed : 30) {}

bool CrossBlindEffect::update(bool skip) {
    return count(bandSize, step, skip);
}

void CrossBlindEffect::collect(std::vector<EffectRect>& out) const {
    // Both directions count their bands from the width.
    for (std::int32_t i = 0; i <= width / bandSize; ++i) {
        std::int32_t from = 0;
        std::int32_t to = 0;
        BlindEffect::interval(in, reversed, bandSize, i, progress, from, to);
        band(out, false, from, to, solid());
        band(out, true, from, to, solid());
    }
}

} // namespace lae::adv::effect
