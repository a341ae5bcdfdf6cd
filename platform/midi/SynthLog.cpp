#include "platform/midi/SynthLog.h"

#include <atomic>
#include <cstdio>
#include <fluidsynth.h>
#include <mutex>

namespace platform::midi {

static_assert(int{SynthLog::kPanic} == int{FLUID_PANIC} &&
              int{SynthLog::kError} == int{FLUID_ERR} &&
              int{SynthLog::kWarning} == int{FLUID_WARN} &&
              int{SynthLog::kInfo} == int{FLUID_INFO} && int{SynthLog::kDebug} == int{FLUID_DBG});

namespace {

std::atomic<std::uint64_t> seen{0};
std::atomic<std::uint64_t> held{0};
std::once_flag installed;

void route(int level, const char* text, void*) {
    SynthLog::message(level, text);
}

bool powerOfTen(std::uint64_t n) {
    while (n >= 10 && n % 10 == 0) {
        n /= 10;
    }
    return n == 1;
}

} // namespace

void SynthLog::install() {
    std::call_once(installed, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, route, nullptr);
        }
    });
}

void SynthLog::message(int level, const char* text) {
    if (level != FLUID_PANIC && level != FLUID_ERR && level != FLUID_WARN) {
        return;
    }
    const std::uint64_t n = seen.fetch_add(1) + 1;
    if (n <= kShownMessages) {
        std::fprintf(stderr, "synthesiser: %s\n", text != nullptr ? text : "");
        return;
    }
    const std::uint64_t quiet = held.fetch_add(1) + 1;
    if (powerOfTen(quiet)) {
        std::fprintf(stderr, "synthesiser: %llu further messages held back\n",
                     static_cast<unsigned long long>(quiet));
    }
}

std::uint64_t SynthLog::received() {
    return seen.load();
}

std::uint64_t SynthLog::suppressed() {
    return held.load();
}

void SynthLog::resetCounts() {
    seen.store(0);
    held.store(0);
}

} // namespace platform::midi
