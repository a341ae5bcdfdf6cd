#pragma once

#include "foundation/string/LString.h"
#include "platform/graphics/Device.h"

#include <cstdint>
#include <memory>

namespace llib::dxt::material {

// An off-screen whole-screen picture in the back buffer's format, copied
// straight to the back buffer by DirectGraphics::blitSurface.
struct ImageSurface {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::unique_ptr<platform::gfx::Surface> surface;

    // Loads the picture into `target`: an "lsf" container takes its size
    // from the container's header (a smaller picture leaves the rest black, a
    // larger one is cut), any other file its own size. The picture's alpha is
    // dropped. FileNotFoundException, or IOException "バックバッファ取得失敗。",
    // "Surface作成失敗。" or "画像の読込みに失敗しました。：" + path.
    static bool read(platform::gfx::Device* device, const LString& path, ImageSurface& target);
    void release() { surface.reset(); }
};

} // namespace llib::dxt::material
