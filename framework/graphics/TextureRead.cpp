// The picture readers of Texture: scrambled containers and plain files.
#include "foundation/excp/Exception.h"
#include "foundation/io/File.h"
#include "foundation/io/ScrambledImage.h"
#include "framework/graphics/PictureDecoding.h"
#include "framework/graphics/Texture.h"
#include "platform/fs/FileSystem.h"
#include "platform/image/ImageDecoder.h"

#include <optional>

namespace llib::dxt::material {

using platform::gfx::Device;

namespace {

LString loadFailure(const LString& path) {
    LString text(u"画像の読込みに失敗しました。：");
    text.append(path);
    return text;
}

// The extension test is case-sensitive: "X.LTX" is a plain file.
const char* containerExtension(const LString& path) {
    if (path.endsWith("ltx")) {
        return "ltx";
    }
    if (path.endsWith("lsf")) {
        return "lsf";
    }
    return nullptr;
}

} // namespace

UnpackedPicture openContainer(const LString& path, const io::File& file, const char* extension) {
    // Read whole before it is inflated: held to the plain pictures' bound,
    // and refused as they are. (The reader checks again on its own look at
    // the file, so one that grows meanwhile is not read either.)
    if (file.size > platform::image::kMaxPictureFileBytes) {
        throw excp::IOException(loadFailure(path));
    }
    const io::ScrambledImage unpacked =
        io::readScrambledImage(file, extension, platform::image::kMaxPictureFileBytes);
    return {unpacked.width, unpacked.height,
            platform::image::openImage(unpacked.image.data(),
                                       static_cast<std::size_t>(unpacked.image.size()))};
}

std::optional<platform::image::OpenedImage> openPlainFile(const io::File& file) {
    return platform::image::openImageFile(platform::fs::resolve(file.getPath()));
}

void Texture::createFromImage(Device* device, const LString& path,
                              const platform::image::OpenedImage& image, std::uint32_t key) {
    const std::int32_t w = image.width();
    const std::int32_t h = image.height();
    texture = device->createTexture(w, h);
    platform::gfx::LockedRect lock{};
    if (texture) {
        lock = device->lockTexture(*texture);
    }
    // The picture is converted straight into the texture: no other copy of
    // its pixels is made.
    const bool converted = lock.bits != nullptr && image.convertTo(lock.bits, lock.pitch);
    if (lock.bits != nullptr) {
        if (converted) {
            platform::image::applyColourKey(lock.bits, lock.pitch, w, h, key);
        }
        device->unlockTexture(*texture);
    }
    if (!converted) {
        texture.reset();
        throw excp::IOException(loadFailure(path));
    }
    // The size is the picture's own: never rounded up.
    width = cellWidth = w;
    height = cellHeight = h;
}

bool Texture::read(Device* device, const LString& path, const awt::Color& colourKey) {
    const io::File file(path);
    if (!file.exists || !file.isFile) {
        throw excp::FileNotFoundException::forPath(path);
    }
    release();
    const char* extension = containerExtension(path);
    const auto image =
        extension != nullptr ? openContainer(path, file, extension).image : openPlainFile(file);
    if (!image) {
        throw excp::IOException(loadFailure(path));
    }
    createFromImage(device, path, *image, colourKey.toARGB());
    setQuad(device, 0.0f, 0.0f);
    return true;
}

bool Texture::sharePicture(Device* device, const Texture& from) {
    if (!from.texture || &from == this) {
        return false;
    }
    const std::shared_ptr<platform::gfx::Surface> picture = from.texture;
    release();
    texture = picture;
    width = cellWidth = picture->width();
    height = cellHeight = picture->height();
    setQuad(device, 0.0f, 0.0f);
    return true;
}

void Texture::makeGrid(std::int32_t cw, std::int32_t ch) {
    cellWidth = cw;
    cellHeight = ch;
    columns = width / cw;
    rows = height / ch;
    // A cell larger than the picture leaves no cell at all: refused rather
    // than drawn from outside the picture.
    if (columns <= 0 || rows <= 0) {
        throw excp::IllegalArgumentException();
    }
}

bool Texture::readAnimation(Device* device, const LString& path, std::int32_t cw, std::int32_t ch,
                            std::int32_t count, const awt::Color& colourKey) {
    // A cell size of 0 would divide by zero; it comes from map files.
    if (cw <= 0 || ch <= 0) {
        throw excp::IllegalArgumentException();
    }
    read(device, path, colourKey);
    makeGrid(cw, ch);
    frameCount = count;
    // At most the number of cells, then at least one.
    if (frameCount > columns * rows) {
        frameCount = columns * rows;
    }
    if (frameCount == 0) {
        frameCount = 1;
    }
    return true;
}

bool Texture::readDivided(Device* device, const LString& path, std::int32_t cw, std::int32_t ch,
                          const awt::Color& colourKey) {
    if (cw <= 0 || ch <= 0) {
        throw excp::IllegalArgumentException();
    }
    read(device, path, colourKey);
    makeGrid(cw, ch);
    frameCount = columns * rows;
    return true;
}

bool Texture::readDivided(Device* device, const LString& path, const awt::Color& colourKey) {
    return readDivided(device, path, 128, 128, colourKey);
}

std::uint32_t Texture::getSeeThroughColor(Device* device, const LString& path) {
    Texture probe;
    if (!probe.read(device, path, awt::Color(0u))) {
        throw excp::IOException(
            u"Texture::getSeeThroughColor::Texture生成の際、何らかのエラーが起こりました。");
    }
    // A plain read lock: the contents are what is wanted.
    const platform::gfx::LockedRect lock = device->lockTexture(*probe.texture);
    if (lock.bits == nullptr) {
        throw excp::IOException(u"テクスチャの作成(LockRect)に失敗しました。");
    }
    const std::uint32_t topLeft = lock.bits[0];
    device->unlockTexture(*probe.texture);
    return topLeft;
}

namespace {

awt::Color keyOf(std::uint32_t argb) {
    return awt::Color(static_cast<std::int32_t>((argb >> 16) & 0xFF),
                      static_cast<std::int32_t>((argb >> 8) & 0xFF),
                      static_cast<std::int32_t>(argb & 0xFF),
                      static_cast<std::int32_t>(argb >> 24));
}

} // namespace

bool Texture::readAutoSeeThrough(Device* device, const LString& path) {
    const awt::Color key = keyOf(getSeeThroughColor(device, path));
    if (!read(device, path, key)) {
        throw excp::IOException(
            u"Texture::readAutoSeeThrough()::Texture生成の際、何らかのエラーが起こりました。");
    }
    return true;
}

bool Texture::readAutoSeeThrough(Device* device, const LString& path, std::int32_t cw,
                                 std::int32_t ch, std::int32_t count) {
    const awt::Color key = keyOf(getSeeThroughColor(device, path));
    if (!readAnimation(device, path, cw, ch, count, key)) {
        throw excp::IOException(
            u"Texture::readAutoSeeThrough()::Texture生成の際、何らかのエラーが起こりました。");
    }
    return true;
}

} // namespace llib::dxt::material
