#include "platform/midi/SynthLog.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fluidsynth.h>
#include <mutex>

namespace platform::midi {

static_assert(int{SynthLog::kPanic} == int{FLUID_PANIC} &&
              int{SynthLog::kError} == int{FLUID_ERR} &&
              int{SynthLog::kWarning} == int{FLUID_WARN} &&
              int{SynthLog::kInfo} == int{FLUID_INFO} && int{SynthLog::kDebug} == int{FLUID_DBG});

namespace {

constexpr char kNoPreset[] = "No preset found on channel";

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
    // The soundfont is loaded with the presets the songs play and no more,
    // so each channel they leave alone finds no preset when the channels
    // are set up: nothing a player hears, and a song's own programs fall
    // back as they would on the whole font.
    if (level == FLUID_WARN && text != nullptr &&
        std::strncmp(text, kNoPreset, sizeof kNoPreset - 1) == 0) {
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
