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
    // The run's own folder when it names one (libFuzzer's worker processes
    // end without exit handlers); else memory-backed when the system has
    // it: every input is one file write.
    if (const char* folder = std::getenv("SUIRYO_FUZZ_SCRATCH")) {
        return folder;
    }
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
    // The list is made before the handler is registered, so that it is
    // destroyed only after the handler has run.
    std::vector<std::filesystem::path>& paths = leftovers();
    static const bool registered = std::atexit(removeLeftovers) == 0;
    (void)registered;
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
        paths.push_back(path);
    }
}

std::filesystem::path scratchPath(const std::string& name) {
    static const std::filesystem::path folder = scratchDirectory();
    return folder / name;
}

std::string writeScratch(const std::uint8_t* data, std::size_t size, const std::string& extension) {
    static const std::filesystem::path base =
        scratchPath("suiryo-fuzz-" + std::to_string(::getpid()));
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
