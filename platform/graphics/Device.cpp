/*
 * Draws a cell through the virtual drawQuad, as a quad with one pixel per source texel.
 */
#include "platform/graphics/Device.h"

namespace platform::gfx {

void Device::drawCell(const Surface& texture, const Rect& source, Point at, std::uint32_t colour) {
    const float w = static_cast<float>(source.width());
    const float h = static_cast<float>(source.height());
    const float tw = static_cast<float>(texture.width());
    const float th = static_cast<float>(texture.height());
    // Edges as fractions of the texture: texels 32 to 64 of 256 give 0.125 to 0.25.
    const float u[2] = {source.left / tw, source.right / tw};
    const float v[2] = {source.top / th, source.bottom / th};
    Quad quad;
    // Bit 0 of i picks right, bit 1 bottom: corner 2 is bottom-left.
    for (int i = 0; i < 4; ++i) {
        quad[i].x = static_cast<float>(at.x) + ((i & 1) ? w : 0.0f);
        quad[i].y = static_cast<float>(at.y) + ((i >> 1) ? h : 0.0f);
        quad[i].colour = colour;
        quad[i].u = u[i & 1];
        quad[i].v = v[i >> 1];
    }
    drawQuad(&texture, quad, BlendPreset::AlphaLinear);
}

} // namespace platform::gfx
