#pragma once

#include "platform/image/ImageDecoder.h"

#include <cstdint>
#include <vector>

namespace platform::image {

// The picture as PNG file bytes (with alpha); empty when it cannot be
// encoded. For the content generator and test fixtures.
std::vector<std::uint8_t> encodePng(const DecodedImage& image);

} // namespace platform::image
