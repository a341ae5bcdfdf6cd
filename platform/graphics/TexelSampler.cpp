#include "platform/graphics/TexelSampler.h"

#include <utility>

namespace platform::gfx {
namespace {

constexpr double kTexelTolerance = 1.0 / 1024.0;

} // namespace

Rect texelClamp(const Surface& texture, const Quad& quad) {
    double minU = quad[0].u, maxU = quad[0].u, minV = quad[0].v, maxV = quad[0].v;
    for (const Vertex& v : quad) {
        minU = std::min<double>(minU, v.u);
        maxU = std::max<double>(maxU, v.u);
        minV = std::min<double>(minV, v.v);
        maxV = std::max<double>(maxV, v.v);
    }
    auto span = [](double lo, double hi, std::int32_t size) {
        auto l = static_cast<std::int32_t>(std::clamp(std::floor(lo * size + kTexelTolerance), 0.0,
                                                      static_cast<double>(size - 1)));
        auto r = static_cast<std::int32_t>(
            std::clamp(std::ceil(hi * size - kTexelTolerance), 0.0, static_cast<double>(size)));
        return std::pair{l, std::max(r, l + 1)};
    };
    const auto [l, r] = span(minU, maxU, texture.width());
    const auto [t, b] = span(minV, maxV, texture.height());
    return {l, t, r, b};
}

} // namespace platform::gfx
