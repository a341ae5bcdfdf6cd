/*
 * Plain data for drawing: a picture with its flips, alpha, cell sizes and pixels, and a graphics
 * object that keeps queued and finished draws in two lists of the same record type.
 */
#pragma once

// Stand-ins until the framework's drawing types are merged in.

#include <cstdint>
#include <vector>

namespace platform::gfx {
class Device;
}

namespace llib::dxt::material {

class Texture {
public:
    virtual ~Texture() = default;
    bool flipHorizontal = false;
    bool flipVertical = false;
    std::int32_t alpha = 255;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    std::int32_t frameCount = -1;
    std::vector<std::uint32_t> pixels;
};

} // namespace llib::dxt::material

namespace lae::adv::port {

using Device = platform::gfx::Device;
using Texture = llib::dxt::material::Texture;

// The texture pointer frees nothing, so the picture has to outlive each record that is still read.
struct StubRecord {
    Texture* texture;
    std::int32_t x, y;
    float scaleX, scaleY;
    std::uint32_t color;
    std::int32_t alpha;
    bool immediate;
};

class DirectGraphics {
public:
    bool centred = false;
    bool spriteBegun = false;
    std::vector<StubRecord> spriteQueue;
    std::vector<StubRecord> drawn;
};

} // namespace lae::adv::port
