/*
 * Creates textures and forwards sprite draws to the framework's drawing context. The factories
 * return sole ownership, while the draw calls take plain pointers and leave ownership with the
 * caller. Queued sprites wait in the context until flush(), and queued() copies them out without
 * consuming them.
 */
#include "adventure/port/Graphics.h"

#include "foundation/excp/Exception.h"
#include "framework/awt/Color.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

namespace lae::adv::port {

std::unique_ptr<Texture> readPicture(Device* device, const llib::LString& path) {
    auto texture = std::make_unique<Texture>();
    // No colour key for any story picture.
    if (!texture->read(device, path, llib::awt::Color(0u))) {
        throw llib::excp::IOException(u"テクスチャの読み込みに失敗しました。：" + path);
    }
    return texture;
}

std::unique_ptr<Texture> colorTexture(Device* device, std::int32_t width, std::int32_t height,
                                      std::uint32_t argb) {
    auto texture = std::make_unique<Texture>();
    texture->createColorTexture(device, width, height, argb);
    return texture;
}

std::unique_ptr<Texture> pixelTexture(Device* device, std::int32_t width, std::int32_t height,
                                      const std::vector<std::uint32_t>& pixels) {
    // The signs are checked first, because a negative size cast to size_t would become huge.
    // Casting before multiplying keeps the product out of 32-bit arithmetic, where 70000 x 70000
    // would overflow. A longer pixel vector is accepted.
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw llib::excp::IllegalArgumentException();
    }
    auto texture = std::make_unique<Texture>();
    texture->createFromPixels(device, width, height, pixels.data());
    return texture;
}

void queueSprite(DirectGraphics& graphics, Texture* texture, std::int32_t x, std::int32_t y,
                 float scaleX, float scaleY, std::uint32_t color) {
    // The texture is dereferenced here, so it must not be null. Half the current cell is passed
    // along with the position, rounded down: a cell 33 wide gives 16.
    graphics.queueSprite(texture, x, y, scaleX, scaleY, texture->cellWidth >> 1,
                         texture->cellHeight >> 1, color);
}

void drawSprite(DirectGraphics& graphics, Texture* texture, std::int32_t x, std::int32_t y,
                float scaleX, float scaleY, std::uint32_t color) {
    // Uses the same half-cell values as queueSprite(), so a picture keeps its placement whichever
    // path draws it.
    graphics.drawSprite(texture, 0, x, y, scaleX, scaleY, texture->cellWidth >> 1,
                        texture->cellHeight >> 1, color);
}

void setCentred(DirectGraphics& graphics, bool centred) {
    graphics.centred = centred;
}

void flush(DirectGraphics& graphics) {
    graphics.flushSprites();
}

std::vector<DrawRecord> queued(const DirectGraphics& graphics) {
    std::vector<DrawRecord> records;
    for (const auto& r : graphics.spriteQueue) {
        // The tint and the alpha are copied as separate values, and immediate is false because
        // only queued sprites are listed.
        records.push_back({r.texture, r.x, r.y, r.scaleX, r.scaleY, r.colour, r.alpha, false});
    }
    return records;
}

} // namespace lae::adv::port
