#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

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

} // namespace

std::string writeScratch(const std::uint8_t* data, std::size_t size, const std::string& extension) {
    static const std::filesystem::path base =
        scratchDirectory() / ("suiryo-fuzz-" + std::to_string(::getpid()));
    const std::string path = base.string() + "." + extension;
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
