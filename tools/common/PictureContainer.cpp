/*
 * Packs pictures into a scrambled container and writes them to disk. A Surface is first copied
 * into a DecodedImage; that is encoded as PNG, compressed and scrambled by packContainer, and
 * saved by writeBytes. Failures travel back as an empty vector or false, and only writePicture
 * turns them into a message.
 */
#include "tools/common/PictureContainer.h"

#include "foundation/security/ContentScramble.h"
#include "platform/graphics/Surface.h"
#include "platform/image/PngEncoder.h"

#include <cstdio>
#include <fstream>
#include <zlib.h>

namespace tools {

namespace {

// Appends the lowest byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void putInt(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

} // namespace

std::vector<std::uint8_t> packContainer(const std::vector<std::uint8_t>& imageFile,
                                        std::int32_t width, std::int32_t height) {
    // The buffer starts at zlib's worst-case size; compress2 then sets packedSize to the real
    // length, and the resize drops the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(imageFile.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (imageFile.empty() ||
        compress2(packed.data(), &packedSize, imageFile.data(),
                  static_cast<uLong>(imageFile.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    std::vector<std::uint8_t> out;
    putInt(out, 0);
    out.push_back(0);
    putInt(out, static_cast<std::uint32_t>(width));
    putInt(out, static_cast<std::uint32_t>(height));
    putInt(out, static_cast<std::uint32_t>(imageFile.size()));
    const auto key = static_cast<std::uint8_t>(llib::security::kContentScrambleValue & 0xFF);
    for (std::uint8_t b : packed) {
        out.push_back(static_cast<std::uint8_t>(b ^ key));
    }
    return out;
}

bool writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    // The error is not read here: if the directory is missing, the open fails and the final stream
    // test reports it. A bare file name has no parent and still works.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool writeContainer(const platform::image::DecodedImage& picture,
                    const std::filesystem::path& path) {
    const std::vector<std::uint8_t> file =
        packContainer(platform::image::encodePng(picture), picture.width, picture.height);
    // An empty result stops before writeBytes, so a file already at `path` is not truncated.
    return !file.empty() && writeBytes(path, file);
}

bool writeContainer(const platform::gfx::Surface& picture, const std::filesystem::path& path) {
    platform::image::DecodedImage image;
    image.width = picture.width();
    image.height = picture.height();
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        // Rows are appended top to bottom, giving the tightly packed layout DecodedImage uses.
        image.pixels.insert(image.pixels.end(), picture.row(y), picture.row(y) + picture.width());
    }
    return writeContainer(image, path);
}

namespace {

// One template serves both picture types; overload resolution picks the matching writeContainer.
template <typename Picture>
bool writeReported(const Picture& picture, const std::filesystem::path& root, const char* name,
                   const char* prefix) {
    if (!writeContainer(picture, root / name)) {
        std::fprintf(stderr, "%scannot write %s\n", prefix, name);
        return false;
    }
    return true;
}

} // namespace

bool writePicture(const platform::image::DecodedImage& picture, const std::filesystem::path& root,
                  const char* name, const char* prefix) {
    return writeReported(picture, root, name, prefix);
}

bool writePicture(const platform::gfx::Surface& picture, const std::filesystem::path& root,
                  const char* name, const char* prefix) {
    return writeReported(picture, root, name, prefix);
}

} // namespace tools
