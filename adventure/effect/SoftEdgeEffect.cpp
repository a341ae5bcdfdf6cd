/*
 * Builds wipes from one solid block and a run of one-pixel lines whose alpha ramps between clear
 * and opaque. Progress is a distance in pixels along the axis, and update() lets it run past the
 * screen by the edge's width so the soft part also clears it. collect() derives every position
 * from progress alone, so the bands need no state of their own.
 */
#include "adventure/effect/SoftEdgeEffect.h"

namespace lae::adv::effect {

namespace {

// Alpha of soft-edge line j of e lines: (255 j) div e.
std::int32_t edgeAlpha(std::int32_t j, std::int32_t e) {
    // Since j stays below e the result never reaches 255; with e = 0 the callers' loops do not
    // run, so nothing is divided by zero.
    return 255 * j / e;
}

} // namespace

AlphaShiftEffect::AlphaShiftEffect(bool in, bool vertical, bool reversed, std::int32_t speed)
    : ShiftEffect(in), vertical(vertical), reversed(reversed), step(speed > 0 ? speed : 25) {}

bool AlphaShiftEffect::update(bool skip) {
    const std::int32_t s = vertical ? height : width;
    // The extra fifth carries the edge off the screen: for 600 pixels the limit is 720.
    return count(s + s / 5, step, skip);
}

void AlphaShiftEffect::collect(std::vector<EffectRect>& out) const {
    const std::int32_t s = vertical ? height : width;
    const std::int32_t e = s / 5 + 1;
    const std::int32_t p = progress;
    for (std::int32_t j = 0; j < e; ++j) {
        const std::int32_t a = edgeAlpha(j, e);
        std::int32_t at = 0;
        std::int32_t alpha = a;
        if (!in) {
            at = reversed ? s + e - p - j : p - j;
            alpha = reversed ? 255 - a : a;
        } else {
            at = reversed ? s - p + j : p - e + j;
            alpha = reversed ? 255 - a : a;
        }
        band(out, vertical, at, at + 1, withAlpha(alpha));
    }
    if (!in) {
        if (reversed) {
            band(out, vertical, s - p + e + 1, 2 * s - p + e + 1, solid());
        } else {
            // At s = 600, e = 121 and p = 720 this is [0, 600), exactly the screen.
            band(out, vertical, p - s - e + 1, p - e + 1, solid());
        }
    } else {
        if (reversed) {
            band(out, vertical, -p, s - p, solid());
        } else {
            band(out, vertical, p, p + s, solid());
        }
    }
}

CurtainEffect::CurtainEffect(bool in, bool vertical, std::int32_t speed)
    : ShiftEffect(in), vertical(vertical), step(speed > 0 ? speed : 25) {}

bool CurtainEffect::update(bool skip) {
    const std::int32_t s = vertical ? height : width;
    // Each cover crosses only half the axis, plus its edge: 300 + 120 = 420 for 600 pixels.
    return count((s >> 1) + s / 5, step, skip);
}

void CurtainEffect::collect(std::vector<EffectRect>& out) const {
    const std::int32_t s = vertical ? height : width;
    const std::int32_t e = s / 5;
    const std::int32_t half = s >> 1;
    const std::int32_t p = progress;
    // First cover: its edge lines, then its block; then the second cover.
    for (std::int32_t j = 0; j < e; ++j) {
        const std::int32_t at = in ? half + p - e + j : p - j;
        band(out, vertical, at, at + 1, withAlpha(edgeAlpha(j, e)));
    }
    if (in) {
        band(out, vertical, half + p, 2 * half + p, solid());
    } else {
        // One pixel further left than the pure formula [P-E-half+1, P-E+1),
        // so that a closed curtain leaves no uncovered line at the screen's
        // edge; durations are unchanged.
        band(out, vertical, p - e - half, p - e + 1, solid());
    }
    for (std::int32_t j = 0; j < e; ++j) {
        const std::int32_t at = in ? half - p + j : s + e - p - j;
        band(out, vertical, at, at + 1, withAlpha(255 - edgeAlpha(j, e)));
    }
    if (in) {
        band(out, vertical, -p, half - p, solid());
    } else {
        // For 600 pixels at p = 420 this block is [301, 601) and the first is [0, 301), so they
        // meet without a gap.
        band(out, vertical, s - p + e + 1, s - p + e + 1 + half, solid());
    }
}

} // namespace lae::adv::effect
