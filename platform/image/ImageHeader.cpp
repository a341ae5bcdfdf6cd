#include "platform/image/ImageDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::image {
namespace {

std::uint32_t be16(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 8 | p[1];
}
std::uint32_t le16(const std::uint8_t* p) {
    return std::uint32_t(p[1]) << 8 | p[0];
}
std::uint32_t be32(const std::uint8_t* p) {
    return be16(p) << 16 | be16(p + 2);
}
std::int32_t le32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(le16(p + 2) << 16 | le16(p));
}

std::optional<ImageHeader> header(ImageFormat format, std::int64_t width, std::int64_t height) {
    // Out-of-range values are reported as they are: the caller refuses them.
    auto narrow = [](std::int64_t v) {
        return static_cast<std::int32_t>(v > kMaxImageSide + 1 ? kMaxImageSide + 1 : v);
    };
    return ImageHeader{format, narrow(width), narrow(height)};
}

// The info header's size tells the layout: 12 bytes (OS/2) holds 16-bit
// sizes, every later one 32-bit sizes (a negative height is top-down).
std::optional<ImageHeader> bmpHeader(const std::uint8_t* data, std::size_t size) {
    const std::int32_t infoSize = le32(data + 14);
    if (infoSize == 12) {
        return header(ImageFormat::Bmp, le16(data + 18), le16(data + 20));
    }
    if (infoSize < 40 || size < 26) {
        return std::nullopt;
    }
    return header(ImageFormat::Bmp, std::llabs(le32(data + 18)), std::llabs(le32(data + 22)));
}

// Walks the JPEG markers up to the first start-of-frame.
std::optional<ImageHeader> jpegHeader(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 2;
    while (at + 9 <= size) {
        if (data[at] != 0xFF) {
            return std::nullopt;
        }
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            return header(ImageFormat::Jpeg, be16(data + at + 7), be16(data + at + 5));
        }
        at += 2 + be16(data + at + 2);
    }
    return std::nullopt;
}

// Whether every chunk after the signature lies inside the data, up to and
// including IEND. libpng given a chunk that claims more than the file holds
// (an IDAT of a gigabyte in a 600-byte file) reads on past the end for ever.
bool pngChunksFit(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 8;
    while (at + 12 <= size) {
        const std::size_t length = be32(data + at);
        if (length > size - at - 12) {
            return false;
        }
        const bool end = std::memcmp(data + at + 4, "IEND", 4) == 0;
        at += 12 + length;
        if (end) {
            return true;
        }
    }
    return false;
}

// The most pixels a PNG's bytes can carry: a row of the stated depth and
// colour type plus its filter byte, inflated at deflate's densest (1032:1).
bool pngHoldsItsPixels(const ImageHeader& h, const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    if (size < 26) {
        return false;
    }
    const std::uint32_t depth = data[24];
    const std::uint32_t channels = data[25] < 7 ? kChannels[data[25]] : 0;
    if (depth == 0 || channels == 0) {
        return true; // malformed: the decoder refuses it before allocating
    }
    const std::uint64_t rowBytes = (std::uint64_t(h.width) * depth * channels + 7) / 8 + 1;
    return rowBytes * std::uint64_t(h.height) <= std::uint64_t(size) * 1032;
}

// An uncompressed bitmap holds every row in the file; a run-length one at
// most 255 pixels in each two-byte run.
bool bmpHoldsItsPixels(const ImageHeader& h, const std::uint8_t* data, std::size_t size) {
    // The depth (and for later layouts the compression) follow the size.
    const std::int32_t infoSize = le32(data + 14);
    if (size < (infoSize == 12 ? 26u : 34u)) {
        return false;
    }
    const std::uint32_t bits = infoSize == 12 ? le16(data + 24) : le16(data + 28);
    const std::int32_t compression = infoSize == 12 ? 0 : le32(data + 30);
    const std::uint64_t pixels = std::uint64_t(h.width) * std::uint64_t(h.height);
    if (compression == 1 || compression == 2) {
        return pixels <= std::uint64_t(size) / 2 * 255;
    }
    const std::uint64_t rowBytes = (std::uint64_t(h.width) * std::max(bits, 1u) + 31) / 32 * 4;
    return rowBytes * std::uint64_t(h.height) <= size;
}

} // namespace

bool holdsItsPixels(const ImageHeader& header, const std::uint8_t* data, std::size_t size) {
    switch (header.format) {
    case ImageFormat::Png:
        return pngHoldsItsPixels(header, data, size);
    case ImageFormat::Bmp:
        return bmpHoldsItsPixels(header, data, size);
    case ImageFormat::Jpeg:
        // A block of 8 x 8 takes at least one bit of a scan.
        return std::uint64_t(header.width) * std::uint64_t(header.height) <=
               std::uint64_t(size) * 8 * 64;
    }
    return false;
}

std::optional<ImageHeader> readImageHeader(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data == nullptr) {
        return std::nullopt;
    }
    // The first chunk of a PNG file is its IHDR, holding the size.
    if (size >= 24 && std::memcmp(data, kPng, 8) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        if (!pngChunksFit(data, size)) {
            return std::nullopt;
        }
        return header(ImageFormat::Png, be32(data + 16), be32(data + 20));
    }
    if (size >= 22 && data[0] == 'B' && data[1] == 'M') {
        return bmpHeader(data, size);
    }
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8) {
        return jpegHeader(data, size);
    }
    return std::nullopt;
}

} // namespace platform::image
