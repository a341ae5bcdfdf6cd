/*
 * Packs a picture into the scrambled container entirely in memory and writes it to disk in one go.
 * The pixels are copied into a DecodedImage, encoded as PNG, compressed and XORed, and the header
 * is put in front last. The header itself stays unscrambled.
 */
#include "tools/menus/Container.h"

#include "foundation/security/ContentScramble.h"
#include "platform/image/PngEncoder.h"

#include <cstdint>
#include <fstream>
#include <vector>
#include <zlib.h>

namespace menus {

namespace {

std::vector<std::uint8_t> encodePng(const platform::gfx::Surface& picture) {
    platform::image::DecodedImage image;
    image.width = picture.width();
    image.height = picture.height();
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        // Rows are appended top to bottom, so the image holds width x height pixels with no gaps
        // between rows.
        image.pixels.insert(image.pixels.end(), picture.row(y), picture.row(y) + picture.width());
    }
    return platform::image::encodePng(image);
}

void putInt(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Low byte first whatever the machine's own order: 512 becomes 0, 2, 0, 0.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

} // namespace

bool writeContainer(const platform::gfx::Surface& picture, const std::filesystem::path& path) {
    std::error_code error;
    // The error is not examined here; if the directory is missing, opening the file fails and the
    // final stream check returns false.
    std::filesystem::create_directories(path.parent_path(), error);
    const std::vector<std::uint8_t> png = encodePng(picture);
    if (png.empty()) {
        return false;
    }
    uLongf packedSize = compressBound(static_cast<uLong>(png.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, png.data(), static_cast<uLong>(png.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    // Cuts the worst-case buffer to the length compress2 reported, so no spare bytes reach the
    // file.
    packed.resize(packedSize);
    const auto key = static_cast<std::uint8_t>(llib::security::kContentScrambleValue & 0xFF);
    for (std::uint8_t& b : packed) {
        b ^= key;
    }
    std::vector<std::uint8_t> file;
    putInt(file, 0);
    file.push_back(0);
    putInt(file, static_cast<std::uint32_t>(picture.width()));
    putInt(file, static_cast<std::uint32_t>(picture.height()));
    putInt(file, static_cast<std::uint32_t>(png.size()));
    file.insert(file.end(), packed.begin(), packed.end());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

} // namespace menus
