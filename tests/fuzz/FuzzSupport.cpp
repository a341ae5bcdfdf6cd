#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace fuzzsupport {

void installQuietBoxes() {
    static QuietBoxes boxes;
    platform::setMessageBoxBackend(&boxes);
}

namespace {

std::filesystem::path scratchDirectory() {
    // Memory-backed when the system has it: every input is one file write.
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

// The scratch files and folders of this process, removed at its exit.
std::vector<std::filesystem::path>& leftovers() {
    static std::vector<std::filesystem::path> paths;
    return paths;
}

void removeLeftovers() {
    std::error_code error;
    for (const auto& path : leftovers()) {
        std::filesystem::remove_all(path, error);
    }
}

} // namespace

void removeAtExit(const std::filesystem::path& path) {
    static const bool registered = std::atexit(removeLeftovers) == 0;
    (void)registered;
    if (std::find(leftovers().begin(), leftovers().end(), path) == leftovers().end()) {
        leftovers().push_back(path);
    }
}

std::string writeScratch(const std::uint8_t* data, std::size_t size, const std::string& extension) {
    static const std::filesystem::path base =
        scratchDirectory() / ("suiryo-fuzz-" + std::to_string(::getpid()));
    const std::string path = base.string() + "." + extension;
    removeAtExit(path);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        throw std::runtime_error("cannot write the scratch file " + path);
    }
    const bool written = size == 0 || std::fwrite(data, 1, size, out) == size;
    if (std::fclose(out) != 0 || !written) {
        throw std::runtime_error("cannot write the scratch file " + path);
    }
    return path;
}

const char* contentDirectory() {
    return SUIRYO_CONTENT_DIR;
}

} // namespace fuzzsupport
