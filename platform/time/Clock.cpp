/*
 * Supplies the program's time and sleep through one replaceable clock, real or simulated.
 */
#include "platform/time/Clock.h"

#include "platform/Replaceable.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {
Replaceable<Clock, SystemClock> installed;
}

std::uint32_t SystemClock::now() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void SystemClock::sleep(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void FakeClock::sleep(std::uint32_t ms) {
    // Returns at once; now_ may wrap, the 64-bit total does not.
    now_.fetch_add(ms);
    slept_.fetch_add(ms);
}

Clock& clock() {
    return installed.get();
}

void setClock(Clock* c) {
    installed.install(c);
}

} // namespace platform
