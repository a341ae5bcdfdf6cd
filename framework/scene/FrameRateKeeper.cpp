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

// Once a second the window restarts at the start of a pass, and that pass
// is the new window's frame 1: it is due one frame period after the restart.
// (Restarting it as frame 0 with a target of 0, while it still slept to the
// old window's target, let the next pass run at once: 61 frames a second.)
void FrameRateKeeper::measure() {
    now = platform::clock().now();
    elapsed = now - startTime;
    if (elapsed >= 1000) {
        startTime = now;
        elapsed = 0;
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
