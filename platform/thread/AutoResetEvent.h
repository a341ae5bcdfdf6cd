#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

// An event that lets exactly one waiter through per set() and then resets
// itself; a set() with no waiter stays signalled until the next wait.
class AutoResetEvent final {
public:
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

    AutoResetEvent() = default;
    AutoResetEvent(const AutoResetEvent&) = delete;
    AutoResetEvent& operator=(const AutoResetEvent&) = delete;

    void set();
    void reset();
    // True when signalled within the time, false on time-out.
    bool wait(std::uint32_t timeoutMs = kInfinite);
    // Whether a wait would pass at once; does not reset.
    bool isSet() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

} // namespace platform
