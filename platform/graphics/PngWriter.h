#pragma once

#include "platform/graphics/Surface.h"

#include <string>

namespace platform::gfx {

// Writes the surface as a PNG (ARGB with alpha) to a UTF-8 path. For test
// dumps and screenshots.
[[nodiscard]] bool savePng(const Surface& surface, const std::string& path);

} // namespace platform::gfx
