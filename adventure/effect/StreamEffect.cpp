/*
 * Covers or reveals the screen in bands whose timing is offset by their index. update() counts up
 * to a limit that lets the last band finish, and collect() works out each band from progress
 * alone. The crossed kind reuses the static band builders for columns and rows, passing itself for
 * size and colour, and keeps a second, fractional progress for its rows.
 */
#include "adventure/effect/StreamEffect.h"

namespace lae::adv::effect {

namespace {

// Reads only public fields, because ShiftEffect::band() is protected and cannot be called from a
// free function.
void addBand(std::vector<EffectRect>& out, const ShiftEffect& e, bool vertical, std::int32_t from,
             std::int32_t to) {
    const std::uint32_t argb = e.color.toARGB();
    if (vertical) {
        out.push_back({0, from, e.width, to - from, argb});
    } else {
        out.push_back({from, 0, to - from, e.height, argb});
    }
}

} // namespace

StreamEffect::StreamEffect(bool in, bool vertical, bool reversed, std::int32_t speed)
    : ShiftEffect(in), vertical(vertical), reversed(reversed), bandSize(speed > 0 ? speed : 30) {}

bool StreamEffect::update(bool skip) {
    const std::int32_t extent = vertical ? height : width;
    // The first term is the stagger and the second the growth of one band: 600 pixels in bands of
    // 30 end at 20 + 30 = 50, when band 19 covers 31 pixels.
    return count(extent / bandSize + bandSize, step, skip);
}

void StreamEffect::coveringBand(std::vector<EffectRect>& out, const ShiftEffect& e, bool vertical,
                                bool reversed, std::int32_t n, std::int32_t extent, std::int32_t p,
                                std::int32_t i) {
    // Band i covers p - i pixels, more than its own n late in the transition.
    if (reversed) {
        addBand(out, e, vertical, extent - n * i - p, extent - n * i - i);
    } else {
        addBand(out, e, vertical, n * i, n * i + p - i);
    }
}

void StreamEffect::revealing(std::vector<EffectRect>& out, const ShiftEffect& e, bool vertical,
                             bool reversed, std::int32_t n, std::int32_t extent, std::int32_t p) {
    // The index runs to extent / n + 1 because reversed band 0 starts wholly past the far edge.
    // With extent 610 and n = 30, band 20 begins at pixel 10 and band 21 covers the rest.
    for (std::int32_t i = 0; i <= extent / n + 1; ++i) {
        const std::int32_t length = n - p + i;
        if (length <= 0) {
            continue;
        }
        if (reversed) {
            addBand(out, e, vertical, extent - n * i - p, extent - n * i - p + length);
        } else {
            // Band i is i pixels longer than its slot, so the gap before the next band opens only
            // once p passes i. With n = 30, band 5 is [150 + p, 185) and vanishes at p = 35.
            addBand(out, e, vertical, n * i + p, n * i + n + i);
        }
    }
}

void StreamEffect::collect(std::vector<EffectRect>& out) const {
    const std::int32_t extent = vertical ? height : width;
    if (in) {
        revealing(out, *this, vertical, reversed, bandSize, extent, progress);
    } else {
        // Bands above progress have not started; band i = progress is empty and is dropped by
        // rectangles().
        for (std::int32_t i = 0; i <= progress; ++i) {
            coveringBand(out, *this, vertical, reversed, bandSize, extent, progress, i);
        }
    }
}

CrossStreamEffect::CrossStreamEffect(bool in, bool reversed, std::int32_t speed)
    : ShiftEffect(in), reversed(reversed), bandSize(speed > 0 ? speed : 30) {}

bool CrossStreamEffect::update(bool skip) {
    const std::int32_t limit = height / bandSize + bandSize;
    // The row count alone decides the end. At 800 x 600 with bands of 30 the limit is 50 and each
    // update adds 0.75, so it finishes on the 67th.
    if (rowProgress < static_cast<float>(limit)) {
        progress += step;
        // In floating point: an integer H / W would be 0 and never finish.
        rowProgress +=
            static_cast<float>(height) / static_cast<float>(width) * static_cast<float>(step);
    }
    if (skip || rowProgress > static_cast<float>(limit)) {
        rowProgress = static_cast<float>(limit);
        progress = limit;
    }
    if (rowProgress >= static_cast<float>(limit)) {
        done = true;
    }
    return done;
}

void CrossStreamEffect::collect(std::vector<EffectRect>& out) const {
    if (!in) {
        for (std::int32_t i = 0; i <= progress; ++i) {
            StreamEffect::coveringBand(out, *this, false, reversed, bandSize, width, progress, i);
            StreamEffect::coveringBand(out, *this, true, reversed, bandSize, height, progress, i);
        }
        return;
    }
    // Revealing: the columns of an unreversed revealing stream; the rows
    // start at the same progress but stop as the row front passes them.
    StreamEffect::revealing(out, *this, false, false, bandSize, width, progress);
    const auto q = static_cast<std::int32_t>(rowProgress);
    for (std::int32_t i = 0; i <= height / bandSize + 1; ++i) {
        // The test counts in rowProgress but the height shrinks with progress, so on a wide screen
        // the height can fall to zero or below first; rectangles() drops such rows.
        if (i - q + bandSize + 1 > 0) {
            out.push_back({0, bandSize * i + progress, width, bandSize - progress + i, solid()});
        }
    }
}

} // namespace lae::adv::effect
