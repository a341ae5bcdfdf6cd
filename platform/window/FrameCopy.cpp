/*
 * Puts a finished frame into window memory without allocating. Unusable input is turned away
 * first, then equal sizes take a plain row copy and other sizes a nearest-pixel scale into the
 * centred fit from letterbox. Both pitches are byte distances, so rows are found by byte
 * arithmetic and may carry padding.
 */
#include "platform/window/FrameCopy.h"

#include "platform/window/Letterbox.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

std::uint32_t* targetRow(const PixelTarget& t, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(t.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * t.pitch);
}

const std::uint32_t* frameRow(const PixelView& f, int y) {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(f.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * f.pitch);
}

void copyRows(const PixelView& frame, const PixelTarget& target) {
    const auto rowBytes = static_cast<std::size_t>(frame.width) * 4;
    // One block copy is right only when neither side has padding: a 640-pixel row must have a
    // pitch of 2560 on both. Otherwise padding bytes would land in the picture.
    if (frame.pitch == target.pitch && static_cast<std::size_t>(frame.pitch) == rowBytes) {
        std::memcpy(target.pixels, frame.pixels, rowBytes * static_cast<std::size_t>(frame.height));
        return;
    }
    for (int y = 0; y < frame.height; ++y) {
        std::memcpy(targetRow(target, y), frameRow(frame, y), rowBytes);
    }
}

// Source position of target pixel i of n over a source of size s, sampled
// at the pixel's centre: floor((i + 0.5) x s / n).
int sourceOf(int i, int n, int s) {
    // The result stays below s, as 2i + 1 is less than 2n. With n = 4 and s = 2, targets 0 to 3
    // read sources 0, 0, 1, 1.
    return static_cast<int>((static_cast<std::int64_t>(2 * i + 1) * s) / (2 * n));
}

void copyScaled(const PixelView& frame, const PixelTarget& target) {
    const FitRect fit = letterbox(frame.width, frame.height, target.width, target.height);
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* out = targetRow(target, y);
        // A fit truncated to height 0 makes every row a bar, so sourceOf never divides by zero.
        if (y < fit.y || y >= fit.y + fit.height || fit.width <= 0) {
            std::fill_n(out, target.width, 0u);
            continue;
        }
        const std::uint32_t* in = frameRow(frame, sourceOf(y - fit.y, fit.height, frame.height));
        std::fill_n(out, fit.x, 0u);
        for (int x = 0; x < fit.width; ++x) {
            out[fit.x + x] = in[sourceOf(x, fit.width, frame.width)];
        }
        std::fill(out + fit.x + fit.width, out + target.width, 0u);
    }
}

} // namespace

void copyFrame(const PixelView& frame, const PixelTarget& target) {
    if (frame.pixels == nullptr || target.pixels == nullptr || frame.width <= 0 ||
        frame.height <= 0 || target.width <= 0 || target.height <= 0) {
        return;
    }
    if (frame.width == target.width && frame.height == target.height) {
        copyRows(frame, target);
    } else {
        copyScaled(frame, target);
    }
}

} // namespace platform
