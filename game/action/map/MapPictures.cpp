#include "game/action/map/MapPictures.h"

#include "framework/awt/Color.h"
#include "framework/cache/TextureCache.h"
#include "framework/graphics/Texture.h"

namespace suiryo::action::map {

using llib::LString;
using llib::dxt::material::Texture;

namespace {

// A chip sheet and a background of the same file are different textures
// (key colour, cell grid), and so are two grids of one sheet. The cache
// keys say which: the path, a zero unit (no path holds one), then the form.
std::u16string chipKey(const LString& path, std::int32_t cellWidth, std::int32_t cellHeight,
                       std::int32_t count) {
    LString key(path);
    key.push_back(u'\0');
    key.append(u"chips ").append(cellWidth).append(u"x").append(cellHeight);
    key.append(u" ").append(count);
    return key;
}

std::u16string backgroundKey(const LString& path) {
    LString key(path);
    key.push_back(u'\0');
    key.append(u"background");
    return key;
}

} // namespace

template <typename Read> Texture* MapPictures::cached(const std::u16string& key, Read read) {
    if (Texture* held = cache.find(key)) {
        return held;
    }
    std::unique_ptr<Texture> made = read();
    if (!cache.add(key, made.get())) {
        return nullptr; // the name was entered empty: nothing to share
    }
    return made.release();
}

Texture* MapPictures::chips(const LString& path, std::int32_t cellWidth, std::int32_t cellHeight,
                            std::int32_t count) {
    return cached(chipKey(path, cellWidth, cellHeight, count),
                  [&] { return readChips(path, cellWidth, cellHeight, count); });
}

Texture* MapPictures::background(const LString& path) {
    return cached(backgroundKey(path), [&] { return readBackground(path); });
}

std::unique_ptr<Texture> MapPictures::readChips(const LString& path, std::int32_t cellWidth,
                                                std::int32_t cellHeight, std::int32_t count) {
    auto texture = std::make_unique<Texture>();
    (void)texture->readAutoSeeThrough(device, path, cellWidth, cellHeight, count);
    return texture;
}

std::unique_ptr<Texture> MapPictures::readBackground(const LString& path) {
    auto texture = std::make_unique<Texture>();
    (void)texture->read(device, path, llib::awt::Color(0u));
    return texture;
}

} // namespace suiryo::action::map
