#include "platform/graphics/Sprite.h"

#include "platform/graphics/Device.h"

#include <cmath>

namespace platform::gfx {

void Sprite::draw(const Surface& texture, const Rect& source, Vec2 scaling, Vec2 centre,
                  float rotation, Vec2 translation, std::uint32_t colour) {
    if (!begun_ || texture.width() <= 0 || texture.height() <= 0) {
        return;
    }
    const float c = rotation == 0.0f ? 1.0f : std::cos(rotation);
    const float s = rotation == 0.0f ? 0.0f : std::sin(rotation);
    const auto w = static_cast<float>(source.width());
    const auto h = static_cast<float>(source.height());
    const float tw = static_cast<float>(texture.width());
    const float th = static_cast<float>(texture.height());
    const float corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    const float texU[2] = {source.left / tw, source.right / tw};
    const float texV[2] = {source.top / th, source.bottom / th};
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        // Scaled about the local origin, then turned about the centre.
        const float px = corners[i][0] * scaling.x - centre.x;
        const float py = corners[i][1] * scaling.y - centre.y;
        quad[i].x = (px * c - py * s) + centre.x + translation.x;
        quad[i].y = (px * s + py * c) + centre.y + translation.y;
        quad[i].colour = colour;
        quad[i].u = texU[i & 1];
        quad[i].v = texV[i >> 1];
    }
    // Unturned and unscaled onto whole pixels, the corners are the cell's
    // rectangle: the device can take that without the quad.
    const float x = quad[0].x, y = quad[0].y;
    if (rotation == 0.0f && scaling.x == 1.0f && scaling.y == 1.0f && x > -1.0e7f &&
        x < 1.0e7f && y > -1.0e7f && y < 1.0e7f && x == static_cast<float>(static_cast<int>(x)) &&
        y == static_cast<float>(static_cast<int>(y)) && quad[3].x == x + w && quad[3].y == y + h &&
        quad[1].x == quad[3].x && quad[2].y == quad[3].y && quad[1].y == y && quad[2].x == x) {
        device_.drawCell(texture, source, {static_cast<int>(x), static_cast<int>(y)}, colour);
        return;
    }
    device_.drawQuad(&texture, quad, BlendPreset::AlphaLinear);
}

} // namespace platform::gfx
