/*
 * Writes text to stderr only while /proc/self/status names a tracer, read afresh for each check.
 */
#include "platform/debug/DebugOutput.h"

#include "platform/text/TextCodec.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace platform {

bool debuggerAttached() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("TracerPid:", 0) == 0) {
            // The number starts after the 10 characters of the prefix; stoi skips the whitespace
            // before it, and 0 means no tracer.
            return std::stoi(line.substr(10)) != 0;
        }
    }
    return false;
}

void debugOutput(std::string_view utf8) {
    if (debuggerAttached()) {
        std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    }
}

void debugOutput(std::u16string_view text) {
    if (debuggerAttached()) {
        debugOutput(utf16ToUtf8(text));
    }
}

} // namespace platform
