#include "platform/graphics/Sprite.h"

#include "platform/graphics/Device.h"

#include <cmath>

namespace platform::gfx {

void Sprite::draw(const Surface& texture, const Rect& source, Vec2 scaling, Vec2 centre,
                  float rotation, Vec2 translation, std::uint32_t colour) {
    if (!begun_ || texture.width() <= 0 || texture.height() <= 0) {
        return;
    }
    const auto w = static_cast<float>(source.width());
    const auto h = static_cast<float>(source.height());
    // Unturned and unscaled onto whole pixels, the corners are the cell's
    // rectangle: the device can take that without the quad. The corners are
    // worked out as the quad's below, with the turn's cosine 1 and sine 0
    // left out, so that a draw takes this path exactly when its quad would
    // come out as the rectangle; most of a frame's draws do, and skip the
    // quad's arithmetic.
    if (rotation == 0.0f && scaling.x == 1.0f && scaling.y == 1.0f) {
        const float x = (-centre.x + centre.x) + translation.x;
        const float y = (-centre.y + centre.y) + translation.y;
        const float right = ((w - centre.x) + centre.x) + translation.x;
        const float bottom = ((h - centre.y) + centre.y) + translation.y;
        if (x > -1.0e7f && x < 1.0e7f && y > -1.0e7f && y < 1.0e7f &&
            x == static_cast<float>(static_cast<int>(x)) &&
            y == static_cast<float>(static_cast<int>(y)) && right == x + w && bottom == y + h) {
            device_.drawCell(texture, source, {static_cast<int>(x), static_cast<int>(y)}, colour);
            return;
        }
    }
    const float c = rotation == 0.0f ? 1.0f : std::cos(rotation);
    const float s = rotation == 0.0f ? 0.0f : std::sin(rotation);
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
    device_.drawQuad(&texture, quad, BlendPreset::AlphaLinear);
}

} // namespace platform::gfx
