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

// Picture files (plain or in a scrambled container) larger than this are
// not read: each is read whole into memory before it is decoded, and no
// picture of this program comes near the size.
constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t{256} << 20;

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

// A picture as its format's decoder left it, not yet in A8R8G8B8: the
// caller converts it straight into the memory that is to hold it (a
// texture), so that no converted copy is made on the way. Move-only; holds
// the decoder's pixels until it is destroyed.
class OpenedImage final {
public:
    OpenedImage(OpenedImage&& other) noexcept;
    OpenedImage& operator=(OpenedImage&& other) noexcept;
    OpenedImage(const OpenedImage&) = delete;
    OpenedImage& operator=(const OpenedImage&) = delete;
    ~OpenedImage();

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // Writes the picture as A8R8G8B8 rows `pitchBytes` apart (at least
    // 4 x width), width() values a row: formats without alpha come out
    // opaque, keyed palette entries transparent. False when it cannot be
    // converted.
    [[nodiscard]] bool convertTo(std::uint32_t* rows, std::int32_t pitchBytes) const;

    // Takes the decoder's surface (SDL's, passed untyped to keep SDL out
    // of this header); its size must already be checked.
    explicit OpenedImage(void* surface);

private:
    void* surface_;
    std::int32_t width_;
    std::int32_t height_;
};

// Decodes PNG, BMP and JPEG: the formats whose header states the picture's
// size, so that it is checked before anything is decoded or allocated. Any
// other signature (PNM, PCX, XPM, SVG, GIF, TGA ...) gives nothing, as do
// unreadable, corrupt and over-sized pictures. The bytes are no longer
// needed once it returns.
std::optional<OpenedImage> openImage(const std::uint8_t* data, std::size_t size);
// The same from a file (UTF-8 path), opened by the platform's file rules: a
// regular file only, never blocking.
std::optional<OpenedImage> openImageFile(const std::string& path);

// openImage, then converted into a DecodedImage of its own.
std::optional<DecodedImage> decodeImage(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decodeImageFile(const std::string& path);

// Every pixel (of `rows`: width x height values, rows `pitchBytes` apart)
// whose ARGB value equals `key` exactly becomes 0x00000000. A key of 0 means
// no key.
void applyColourKey(DecodedImage& image, std::uint32_t key);
void applyColourKey(std::uint32_t* rows, std::int32_t pitchBytes, std::int32_t width,
                    std::int32_t height, std::uint32_t key);

enum class ImageFormat { Png, Bmp, Jpeg };

// A picture's format and the size its header states, read without decoding;
// nothing for any other format or a header too short to tell. Sizes beyond
// kMaxImageSide are reported as kMaxImageSide + 1.
struct ImageHeader {
    ImageFormat format;
    std::int32_t width;
    std::int32_t height;
};
std::optional<ImageHeader> readImageHeader(const std::uint8_t* data, std::size_t size);
// Whether `size` bytes can carry as many pixels as the header states, at the
// densest coding of its format: a 31-byte bitmap claiming 7936 x 6223 would
// otherwise have the decoder allocate and clear 200 MB before it finds the
// rows missing. `header` is readImageHeader's answer for the same bytes.
bool holdsItsPixels(const ImageHeader& header, const std::uint8_t* data, std::size_t size);

} // namespace platform::image
