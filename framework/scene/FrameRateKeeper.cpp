#include "framework/scene/FrameRateKeeper.h"

#include "platform/time/Clock.h"

namespace llib::dxt {

// The original raised the timer resolution to 1 ms here and restored it on
// destruction; our clock and sleep already have that resolution.
FrameRateKeeper::FrameRateKeeper() : startTime(platform::clock().now()) {}

FrameRateKeeper::~FrameRateKeeper() = default;

void FrameRateKeeper::start() {
    startTime = platform::clock().now();
}

// Once a second the window restarts on its own grid: the new window begins
// where the old one ends (its start plus 1000 ms), not where the pass that
// notices it began, so the work of that pass never shifts the next second's
// due times and the rate stays whole (60 or 30) whatever the work. That
// pass is the new window's frame 1, due one frame period after the window's
// start. (Restarting it as frame 0 with a target of 0, while it still slept
// to the old window's target, let the next pass run at once: 61 frames a
// second.) A pass more than a frame period past the window's end follows a
// stall (a blocking wait, a dragged window): the window then restarts at
// the pass, so that no burst of frames runs to catch up.
void FrameRateKeeper::measure() {
    now = platform::clock().now();
    elapsed = now - startTime;
    if (elapsed >= 1000) {
        const double period = 1000.0 / fps;
        if (elapsed - 1000 < period) {
            startTime += 1000;
            elapsed -= 1000;
        } else {
            startTime = now;
            elapsed = 0;
        }
        count = 1;
    }
    target = static_cast<std::int32_t>(1000.0 / fps * count);
}

void FrameRateKeeper::wait() {
    if (static_cast<std::uint32_t>(target) >= elapsed) {
        platform::clock().sleep(static_cast<std::uint32_t>(target) - elapsed);
    }
    ++count;
}

void FrameRateKeeper::setFps(std::int32_t value) {
    if (value > 0) {
        fps = value;
    }
}

} // namespace llib::dxt
