#pragma once

#include "platform/dialog/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Shared pieces of the parsers' fuzz targets. A target defines
// LLVMFuzzerTestOneInput (and, when it needs set-up, LLVMFuzzerInitialize);
// the same source links with libFuzzer in the fuzz build and with the replay
// runner in the ordinary builds, which run the kept corpus as a test.
namespace fuzzsupport {

// Boxes answered at once and forgotten: a corrupt file shows one box per
// input, and a real box would block the run.
class QuietBoxes final : public platform::MessageBoxBackend {
public:
    int show(platform::WindowHandle, std::u16string_view, std::u16string_view,
             platform::BoxKind kind) override {
        ++shown;
        return kind == platform::BoxKind::Question ? platform::kBoxNo : platform::kBoxOk;
    }
    void dismissAll() override {}
    std::size_t shown = 0;
};

// Installs QuietBoxes for the whole process (idempotent).
void installQuietBoxes();

// Writes the input to this process's scratch file with the given extension
// (the readers take paths, and some choose their form by extension) and
// answers its path as UTF-8. The file is overwritten by the next call.
std::string writeScratch(const std::uint8_t* data, std::size_t size, const std::string& extension);

// A path for a scratch file or folder: in SUIRYO_FUZZ_SCRATCH when set, else
// in /dev/shm or the temporary folder.
std::filesystem::path scratchPath(const std::string& name);

// Removes a scratch file or folder when the process exits.
void removeAtExit(const std::filesystem::path& path);

// The generated content tree the build wrote (pictures and sounds a script
// may name); the working directory of the targets that read it.
const char* contentDirectory();

} // namespace fuzzsupport

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
