#pragma once

#include "foundation/string/LString.h"
#include "platform/graphics/Device.h"

#include <cstdint>
#include <memory>
#include <string>

namespace llib::dxt::material {
class Texture;
class TextureCache;
} // namespace llib::dxt::material

namespace suiryo::action::map {

// Where a map's pictures come from: a texture cache, each picture read on
// its first use. Maps loaded into one cache share their chip sheets and
// backgrounds, so a stage list that names one map many times holds its
// pictures once. The cache owns the textures; maps and layers only point
// at them, and must go before the cache does.
class MapPictures {
public:
    MapPictures(platform::gfx::Device* device, llib::dxt::material::TextureCache& cache)
        : device(device), cache(cache) {}
    virtual ~MapPictures() = default;
    MapPictures(const MapPictures&) = delete;
    MapPictures& operator=(const MapPictures&) = delete;

    // A layer's chip sheet cut into cells of the given size, its top-left
    // pixel see-through. The picture readers' exceptions on failure
    // (IllegalArgumentException for a picture smaller than one cell).
    llib::dxt::material::Texture* chips(const llib::LString& path, std::int32_t cellWidth,
                                        std::int32_t cellHeight, std::int32_t count);
    // A fixed background, without a colour key.
    llib::dxt::material::Texture* background(const llib::LString& path);

protected:
    // The reads behind a first use; a test or fuzz target may stand in for
    // the picture decoding.
    virtual std::unique_ptr<llib::dxt::material::Texture> readChips(const llib::LString& path,
                                                                    std::int32_t cellWidth,
                                                                    std::int32_t cellHeight,
                                                                    std::int32_t count);
    virtual std::unique_ptr<llib::dxt::material::Texture> readBackground(const llib::LString& path);

private:
    template <typename Read>
    llib::dxt::material::Texture* cached(const std::u16string& key, Read read);

    platform::gfx::Device* device;
    llib::dxt::material::TextureCache& cache;
};

} // namespace suiryo::action::map
