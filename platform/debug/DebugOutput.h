#pragma once

#include <string_view>

namespace platform {

// Diagnostic traces for whoever debugs the program, like the original
// platform's debugger output: written to stderr only while a debugger
// (a tracer such as gdb) is attached, so a player never sees them.
void debugOutput(std::string_view utf8);
void debugOutput(std::u16string_view text);

// Whether a tracer is attached to this process now.
bool debuggerAttached();

} // namespace platform
