#pragma once

#include "platform/graphics/Surface.h"

#include <filesystem>

namespace menus {

// Writes a picture as the game's scrambled container: a 17-byte header
// (int32 0, byte 0, int32 width, int32 height, int32 inflated size, all
// little-endian) and then the zlib-compressed PNG with every byte XOR the low
// byte of the shared content value. False when anything failed.
[[nodiscard]] bool writeContainer(const platform::gfx::Surface& picture,
                                  const std::filesystem::path& path);

} // namespace menus
