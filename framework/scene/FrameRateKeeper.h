#pragma once

#include <cstdint>

namespace llib::dxt {

// Paces the frame loop against a one-second window of frame targets:
// frame n of the window is due trunc(1000 / fps x n) ms after its start.
// Times are the clock's unsigned, wrapping milliseconds.
class FrameRateKeeper final {
public:
    FrameRateKeeper();
    ~FrameRateKeeper();
    FrameRateKeeper(const FrameRateKeeper&) = delete;
    FrameRateKeeper& operator=(const FrameRateKeeper&) = delete;

    // Starts the pacing window now.
    void start();
    // Takes the time at the start of a pass and the pass's due time,
    // restarting the window at this pass once a second has passed.
    void measure();
    // Sleeps until the due time taken by measure (not at all when late) and
    // counts the frame.
    void wait();
    // Keeps the rate for 0 or less; the window goes on.
    void setFps(std::int32_t value);

    std::int32_t fps = 60;
    std::int32_t count = 0;
    std::uint32_t startTime = 0;
    std::uint32_t now = 0;
    std::uint32_t elapsed = 0;
    std::int32_t target = 0;
};

} // namespace llib::dxt
