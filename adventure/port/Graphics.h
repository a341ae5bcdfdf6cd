#pragma once

// The story engine's one seam to textures and the drawing context. Every
// picture the engine makes or draws goes through these few calls, so the
// components and effects stay plain state machines that tests can drive and
// inspect as data.

#include "foundation/string/LString.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lae::adv::port {

using Device = platform::gfx::Device;
using Texture = llib::dxt::material::Texture;
using DirectGraphics = llib::dxt::DirectGraphics;

// One queued or drawn sprite as the engine asked for it.
struct DrawRecord {
    const Texture* texture = nullptr;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::uint32_t color = 0xFFFFFFFF;
    // The texture's alpha when the record was made.
    std::int32_t alpha = 255;
    bool immediate = false;
};

// A picture file read whole with no colour key ("ltx" containers included).
// The exceptions of the image readers on failure; never null.
std::unique_ptr<Texture> readPicture(Device* device, const llib::LString& path);
// width x height of one colour; the texture's alpha is the colour's top byte.
std::unique_ptr<Texture> colorTexture(Device* device, std::int32_t width, std::int32_t height,
                                      std::uint32_t argb);
// width x height straight ARGB values in rows; IllegalArgumentException for a
// zero size.
std::unique_ptr<Texture> pixelTexture(Device* device, std::int32_t width, std::int32_t height,
                                      const std::vector<std::uint32_t>& pixels);

// Queued draws, replayed in order by flush(): the picture's current cell at
// (x, y), scaled, tinted by color (the texture's own alpha, when below 255,
// replaces the colour's alpha byte).
void queueSprite(DirectGraphics& graphics, Texture* texture, std::int32_t x, std::int32_t y,
                 float scaleX = 1.0f, float scaleY = 1.0f, std::uint32_t color = 0xFFFFFFFF);
// The same draw at once, inside an open sprite batch.
void drawSprite(DirectGraphics& graphics, Texture* texture, std::int32_t x, std::int32_t y,
                float scaleX = 1.0f, float scaleY = 1.0f, std::uint32_t color = 0xFFFFFFFF);
void setCentred(DirectGraphics& graphics, bool centred);
void flush(DirectGraphics& graphics);

// What has been queued and not flushed yet (for tests and diagnostics).
std::vector<DrawRecord> queued(const DirectGraphics& graphics);

} // namespace lae::adv::port
