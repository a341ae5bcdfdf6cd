#pragma once

#include "foundation/io/File.h"
#include "foundation/string/LString.h"
#include "platform/image/ImageDecoder.h"

#include <cstdint>
#include <optional>

namespace llib::dxt::material {

// Unscrambles and inflates an "ltx"/"lsf" container and decodes its
// payload, ready to be converted into the surface that is to hold it; its
// header's width and height are handed out. The inflated bytes are gone
// when it returns. Nothing when the payload cannot be decoded; the
// container's own failures are thrown. A file of more than
// kMaxPictureFileBytes is refused before it is read, with the load failure
// of a plain picture of that size ("画像の読込みに失敗しました。：" and `path`).
struct UnpackedPicture {
    std::int32_t headerWidth = 0;
    std::int32_t headerHeight = 0;
    std::optional<platform::image::OpenedImage> image;
};
UnpackedPicture openContainer(const LString& path, const io::File& file, const char* extension);

// Decodes a plain image file; nothing when it cannot be decoded.
std::optional<platform::image::OpenedImage> openPlainFile(const io::File& file);

} // namespace llib::dxt::material
