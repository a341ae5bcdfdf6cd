/*
 * Builds a picture file for tests in memory, header first and scrambled data after it, and writes
 * it out in one go.
 */
#include "tests/game/ScrambledPicture.h"

#include "foundation/security/ContentScramble.h"
#include "platform/image/PngEncoder.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>

namespace gametest {

namespace {

// Lowest byte first, whatever the host's byte order: 800 (0x320) becomes 20 03 00 00.
void putInt(std::string& out, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) {
        out.push_back(static_cast<char>(v >> s));
    }
}

} // namespace

void writeScrambledPicture(const testsupport::TempDir& dir, const std::string& path,
                           const platform::image::DecodedImage& image) {
    const std::vector<std::uint8_t> png = platform::image::encodePng(image);
    uLongf size = compressBound(static_cast<uLong>(png.size()));
    std::vector<std::uint8_t> packed(size);
    // compress2 replaces the worst-case size with the real length, so the loop below must stop at
    // size, not packed.size(). On failure the assertion returns from this function and no file is
    // written.
    ASSERT_EQ(compress2(packed.data(), &size, png.data(), static_cast<uLong>(png.size()), 9), Z_OK);
    std::string file;
    putInt(file, 0);
    file.push_back(0);
    putInt(file, static_cast<std::uint32_t>(image.width));
    putInt(file, static_cast<std::uint32_t>(image.height));
    // The length before deflating, not that of the bytes that follow.
    putInt(file, static_cast<std::uint32_t>(png.size()));
    const auto key = static_cast<char>(llib::security::kContentScrambleValue & 0xFF);
    for (uLongf i = 0; i < size; ++i) {
        file.push_back(static_cast<char>(packed[i] ^ key));
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    dir.write(path, file);
}

} // namespace gametest
