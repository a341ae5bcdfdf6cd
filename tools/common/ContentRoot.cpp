/*
 * Turns a command line with exactly one argument into a path, without checking that the path
 * exists.
 */
#include "tools/common/ContentRoot.h"

#include <cstdio>

namespace tools {

std::optional<std::filesystem::path> contentRoot(int argc, char** argv, const char* argumentName) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s %s\n", argv[0], argumentName);
        return std::nullopt;
    }
    return std::filesystem::path(argv[1]);
}

} // namespace tools
