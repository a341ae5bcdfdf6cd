#pragma once

#include <cstdint>

namespace platform::midi {

// The one place the synthesiser's messages go. Errors and warnings reach
// stderr, the first kShownMessages of them in full; after that only a count
// line at each power of ten of the messages held back, so that no file and
// no fault can make the program write without bound. Informational and debug
// messages are dropped, as are the warnings that a channel has no preset
// (the soundfont holds only the presets the songs play). Safe from any
// thread.
class SynthLog final {
public:
    static constexpr std::uint64_t kShownMessages = 8;
    // The synthesiser library's levels.
    enum Level { kPanic = 0, kError = 1, kWarning = 2, kInfo = 3, kDebug = 4 };

    // Routes the synthesiser library's log levels here (done once).
    static void install();
    static void message(int level, const char* text);

    // Messages seen and held back so far; a test may start over.
    static std::uint64_t received();
    static std::uint64_t suppressed();
    static void resetCounts();
};

} // namespace platform::midi
