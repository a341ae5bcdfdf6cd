/*
 * Loads a picture file into an off-screen surface whose pixels are all opaque. ImageSurface::read
 * checks the file and the back buffer, drops the old surface, then decodes the file either as a
 * container or as a plain image. Both ways meet in createSurface, which makes the destination, and
 * load, which converts the pixels into it. Failures along the way leave as exceptions, so a normal
 * return means the surface is filled.
 */
#include "framework/graphics/ImageSurface.h"

#include "foundation/excp/Exception.h"
#include "foundation/io/File.h"
#include "framework/graphics/PictureDecoding.h"

#include <algorithm>
#include <vector>

namespace llib::dxt::material {

namespace {

LString loadFailure(const LString& path) {
    LString text(u"画像の読込みに失敗しました。：");
    text.append(path);
    return text;
}

// Throws instead of returning null, so callers may dereference the result at once.
std::unique_ptr<platform::gfx::Surface> createSurface(platform::gfx::Device* device,
                                                      std::int32_t width, std::int32_t height) {
    auto surface = device->createImageSurface(width, height);
    if (!surface) {
        throw excp::IOException(u"Surface作成失敗。");
    }
    return surface;
}

// No scaling: the picture lands at the top-left, cut to the surface, the
// rest opaque black; its alpha is not kept. A picture of the surface's own
// size is converted straight into it; another size goes through a copy of
// its own first. False when the picture cannot be converted.
[[nodiscard]] bool load(platform::gfx::Surface& surface,
                        const platform::image::OpenedImage& image) {
    // The part both have in common. A 640x480 surface and an 800x400 picture give w = 640 and h =
    // 400: the right 160 columns are cut and rows 400 to 479 stay black.
    const std::int32_t w = std::min(surface.width(), image.width());
    const std::int32_t h = std::min(surface.height(), image.height());
    if (image.width() == surface.width() && image.height() == surface.height()) {
        // Converting in place writes the whole picture from the first row on, which fits only
        // because both sizes are equal.
        if (!image.convertTo(surface.row(0), surface.pitch())) {
            return false;
        }
        for (std::int32_t y = 0; y < h; ++y) {
            std::uint32_t* row = surface.row(y);
            for (std::int32_t x = 0; x < w; ++x) {
                row[x] |= 0xFF000000u;
            }
        }
        return true;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width()) * image.height());
    if (!image.convertTo(pixels.data(), image.width() * 4)) {
        return false;
    }
    // Filled before the copy, because the loop below touches only the common part.
    surface.fill(0xFF000000u);
    for (std::int32_t y = 0; y < h; ++y) {
        std::uint32_t* row = surface.row(y);
        const std::uint32_t* from = pixels.data() + static_cast<std::size_t>(y) * image.width();
        for (std::int32_t x = 0; x < w; ++x) {
            row[x] = from[x] | 0xFF000000u;
        }
    }
    return true;
}

} // namespace

bool ImageSurface::read(platform::gfx::Device* device, const LString& path, ImageSurface& target) {
    const io::File file(path);
    if (!file.exists || !file.isFile) {
        throw excp::FileNotFoundException::forPath(path);
    }
    if (device->getBackBuffer() == nullptr) {
        throw excp::IOException(u"バックバッファ取得失敗。");
    }
    // Done after the two checks above, so a missing file or back buffer leaves the target's
    // present picture in place.
    target.release();
    // Only the last three letters of the path decide, not the file's content or a dot before them.
    if (path.endsWith("lsf")) {
        const UnpackedPicture unpacked = openContainer(path, file, "lsf");
        target.width = unpacked.headerWidth;
        target.height = unpacked.headerHeight;
        // The header's size is used even when the picture inside differs; load then cuts it or
        // leaves black around it.
        target.surface = createSurface(device, unpacked.headerWidth, unpacked.headerHeight);
        if (!unpacked.image) {
            throw excp::IOException(loadFailure(path));
        }
        if (!load(*target.surface, *unpacked.image)) {
            throw excp::IOException(loadFailure(path));
        }
        return true;
    }
    const auto image = openPlainFile(file);
    if (!image) {
        throw excp::IOException(loadFailure(path));
    }
    target.surface = createSurface(device, image->width(), image->height());
    if (!load(*target.surface, *image)) {
        target.surface.reset();
        throw excp::IOException(loadFailure(path));
    }
    target.width = target.surface->width();
    target.height = target.surface->height();
    return true;
}

} // namespace llib::dxt::material
