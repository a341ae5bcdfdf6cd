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

void FrameRateKeeper::measure() {
    now = platform::clock().now();
    elapsed = now - startTime;
    target = static_cast<std::int32_t>(1000.0 / fps * count);
}

void FrameRateKeeper::wait() {
    if (static_cast<std::uint32_t>(target) >= elapsed) {
        platform::clock().sleep(static_cast<std::uint32_t>(target) - elapsed);
    }
    if (elapsed >= 1000) {
        startTime = now;
        count = 0;
    }
    ++count;
}

void FrameRateKeeper::setFps(std::int32_t value) {
    if (value > 0) {
        fps = value;
    }
}

} // namespace llib::dxt
