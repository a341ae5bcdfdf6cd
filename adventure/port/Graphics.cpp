#include "adventure/port/Graphics.h"

#include "foundation/excp/Exception.h"
#include "foundation/io/File.h"

namespace lae::adv::port {

std::unique_ptr<Texture> readPicture(Device*, const llib::LString& path) {
    if (!llib::io::File(path).exists) {
        throw llib::excp::FileNotFoundException::forPath(path);
    }
    auto texture = std::make_unique<Texture>();
    texture->width = texture->cellWidth = 320;
    texture->height = texture->cellHeight = 560;
    return texture;
}

std::unique_ptr<Texture> colorTexture(Device*, std::int32_t width, std::int32_t height,
                                      std::uint32_t argb) {
    auto texture = std::make_unique<Texture>();
    texture->width = texture->cellWidth = width;
    texture->height = texture->cellHeight = height;
    texture->alpha = static_cast<std::int32_t>(argb >> 24);
    return texture;
}

std::unique_ptr<Texture> pixelTexture(Device*, std::int32_t width, std::int32_t height,
                                      const std::vector<std::uint32_t>& pixels) {
    if (width <= 0 || height <= 0) {
        throw llib::excp::IllegalArgumentException();
    }
    auto texture = std::make_unique<Texture>();
    texture->width = texture->cellWidth = width;
    texture->height = texture->cellHeight = height;
    texture->pixels = pixels;
    return texture;
}

void queueSprite(DirectGraphics& graphics, Texture* texture, std::int32_t x, std::int32_t y,
                 float scaleX, float scaleY, std::uint32_t color) {
    graphics.spriteQueue.push_back({texture, x, y, scaleX, scaleY, color, texture->alpha, false});
}

void drawSprite(DirectGraphics& graphics, Texture* texture, std::int32_t x, std::int32_t y,
                float scaleX, float scaleY, std::uint32_t color) {
    graphics.drawn.push_back({texture, x, y, scaleX, scaleY, color, texture->alpha, true});
}

void setCentred(DirectGraphics& graphics, bool centred) { graphics.centred = centred; }

void flush(DirectGraphics& graphics) {
    for (auto& record : graphics.spriteQueue) {
        graphics.drawn.push_back(record);
    }
    graphics.spriteQueue.clear();
}

std::vector<DrawRecord> queued(const DirectGraphics& graphics) {
    std::vector<DrawRecord> records;
    for (const auto& r : graphics.spriteQueue) {
        records.push_back({r.texture, r.x, r.y, r.scaleX, r.scaleY, r.color, r.alpha, r.immediate});
    }
    return records;
}

} // namespace lae::adv::port
