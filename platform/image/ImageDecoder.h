#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::image {

// Pictures larger than this in either direction are refused before they are
// decoded: the sizes come from content files.
constexpr std::int32_t kMaxImageSide = 8192;

// A decoded picture: A8R8G8B8 values (0xAARRGGBB), row after row with no
// padding. Formats without alpha come out opaque.
struct DecodedImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t pixel(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

// Decodes PNG, BMP, JPEG, GIF and TGA (the formats whose stated size is
// checked before decoding). Nothing for unreadable, corrupt, over-sized or
// other pictures.
std::optional<DecodedImage> decodeImage(const std::uint8_t* data, std::size_t size);
// The same from a file (UTF-8 path); the extension helps formats that carry
// no signature (TGA).
std::optional<DecodedImage> decodeImageFile(const std::string& path);

// Every pixel whose ARGB value equals `key` exactly becomes 0x00000000. A key
// of 0 means no key.
void applyColourKey(DecodedImage& image, std::uint32_t key);

// The size a picture's header states, read without decoding, when the format
// is one we can check (PNG, BMP, GIF, JPEG, TGA); nothing otherwise, and
// nothing for a PNG whose chunks do not all lie inside the data.
struct ImageSize {
    std::int32_t width;
    std::int32_t height;
};
std::optional<ImageSize> peekImageSize(const std::uint8_t* data, std::size_t size, bool maybeTga);

} // namespace platform::image
