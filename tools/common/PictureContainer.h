#pragma once

#include "platform/image/ImageDecoder.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::gfx {
class Surface;
}

namespace tools {

// The game's scrambled picture container around an image file: a plain
// 17-byte header (int32 0, byte 0, int32 width, int32 height, int32 inflated
// size = the image file's size; little-endian), then the file's zlib stream
// with every byte XORed with the low byte of the shared content value.
// Empty on failure.
std::vector<std::uint8_t> packContainer(const std::vector<std::uint8_t>& imageFile,
                                        std::int32_t width, std::int32_t height);

// The picture as PNG, packed and written to `path` (directories are made).
// False when anything failed.
[[nodiscard]] bool writeContainer(const platform::image::DecodedImage& picture,
                                  const std::filesystem::path& path);
[[nodiscard]] bool writeContainer(const platform::gfx::Surface& picture,
                                  const std::filesystem::path& path);

// The picture's container written to root / name; on failure a line
// "<prefix>cannot write <name>" on stderr and false.
[[nodiscard]] bool writePicture(const platform::image::DecodedImage& picture,
                                const std::filesystem::path& root, const char* name,
                                const char* prefix = "");
[[nodiscard]] bool writePicture(const platform::gfx::Surface& picture,
                                const std::filesystem::path& root, const char* name,
                                const char* prefix = "");

// Writes bytes to `path`, making its directories; false on failure.
[[nodiscard]] bool writeBytes(const std::filesystem::path& path,
                              const std::vector<std::uint8_t>& bytes);

} // namespace tools
