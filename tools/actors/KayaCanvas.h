#pragma once

// Drawing helpers of the Kaya, item and spirit sample pictures.

#include "platform/graphics/Surface.h"
#include "tools/common/PixelDrawing.h"

#include <cstdint>
#include <filesystem>

namespace kaya_content {

using platform::gfx::Surface;

// Pixels outside the surface are skipped.
using tools::fillRect;
using tools::put;
void fillEllipse(Surface& s, int cx, int cy, int rx, int ry, std::uint32_t argb);
void frameRect(Surface& s, int left, int top, int right, int bottom, std::uint32_t argb);
// Packed into the picture container under root; false (and a line on
// stderr) when it cannot be written.
bool write(const Surface& picture, const std::filesystem::path& root, const char* name);

bool writeEffectPictures(const std::filesystem::path& root);
bool writeItemPictures(const std::filesystem::path& root);

} // namespace kaya_content
