#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// A millisecond clock that wraps at 2^32, like the original platform's
// multimedia timer, and a sleep.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t now() = 0;
    virtual void sleep(std::uint32_t ms) = 0;
};

// Monotonic time since the first call, and a real sleep.
class SystemClock final : public Clock {
public:
    std::uint32_t now() override;
    void sleep(std::uint32_t ms) override;
};

// Time that moves only when slept through or advanced by a test.
class FakeClock final : public Clock {
public:
    explicit FakeClock(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t now() override { return now_.load(); }
    void sleep(std::uint32_t ms) override;
    void advance(std::uint32_t ms) { now_.fetch_add(ms); }
    // Total milliseconds slept so far.
    std::uint64_t slept() const { return slept_.load(); }

private:
    std::atomic<std::uint32_t> now_;
    std::atomic<std::uint64_t> slept_{0};
};

// The clock the program runs on: the system clock unless a test installed
// another (null restores it). The caller keeps ownership.
Clock& clock();
void setClock(Clock* clock);

} // namespace platform
