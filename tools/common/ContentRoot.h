#pragma once

#include <filesystem>
#include <optional>

namespace tools {

// The content directory a generator writes into: its only argument. Any
// other argument list prints "usage: <program> <argumentName>" on stderr
// and gives nothing (the generator then exits with 2).
std::optional<std::filesystem::path> contentRoot(int argc, char** argv,
                                                 const char* argumentName = "CONTENT_DIR");

} // namespace tools
