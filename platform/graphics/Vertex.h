#pragma once

#include <array>
#include <cstdint>

namespace platform::gfx {

// A pre-transformed vertex: screen position in pixels (z and rhw are carried
// but not used: every quad lies at z 0 and draws in call order), a diffuse
// ARGB colour that modulates the texture, and one texture coordinate pair in
// 0..1 of the whole texture. 28 bytes, the layout of the original format.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    std::uint32_t colour = 0xFFFFFFFFu;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(Vertex) == 28);

// Four vertices in strip order: top-left, top-right, bottom-left,
// bottom-right. Drawn as the triangles (0, 1, 2) and (1, 3, 2).
using Quad = std::array<Vertex, 4>;

// The vertex store a quad draw goes through. It exists only so that its
// creation and lock can fail like the original's vertex buffers.
struct VertexBuffer {
    Quad vertices{};
};

} // namespace platform::gfx
