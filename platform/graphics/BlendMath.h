#pragma once

#include "platform/graphics/Blend.h"

#include <algorithm>
#include <cstdint>

// The per-pixel blend formulas, exact in integers. The span code in
// BlendSpan.cpp computes the same values four pixels at a time.
namespace platform::gfx::blend {

// round(x / 255) for 0 <= x <= 65025.
constexpr std::uint32_t div255(std::uint32_t x) {
    const std::uint32_t t = x + 128;
    return (t + (t >> 8)) >> 8;
}
// round(a x b / 255) for bytes a and b.
constexpr std::uint32_t mul(std::uint32_t a, std::uint32_t b) {
    return div255(a * b);
}

constexpr std::uint32_t channel(std::uint32_t argb, int shift) {
    return (argb >> shift) & 0xFFu;
}

constexpr std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Texel x colour, per channel (alpha included).
constexpr std::uint32_t modulate(std::uint32_t texel, std::uint32_t colour) {
    if (colour == 0xFFFFFFFFu) {
        return texel;
    }
    return pack(
        mul(channel(texel, 24), channel(colour, 24)), mul(channel(texel, 16), channel(colour, 16)),
        mul(channel(texel, 8), channel(colour, 8)), mul(channel(texel, 0), channel(colour, 0)));
}

// D' = round((s.rgb x s.a + D x (255 - s.a)) / 255); alpha stored 0xFF.
constexpr std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t a = src >> 24;
    const std::uint32_t ia = 255 - a;
    auto one = [&](int shift) {
        return div255(channel(src, shift) * a + channel(dst, shift) * ia);
    };
    return pack(0xFF, one(16), one(8), one(0));
}

// D' = min(255, D + mul(s.rgb, vertexAlpha)); the source's own alpha is
// not used.
constexpr std::uint32_t add(std::uint32_t src, std::uint32_t dst, std::uint32_t vertexAlpha) {
    auto one = [&](int shift) {
        return std::min<std::uint32_t>(255,
                                       channel(dst, shift) + mul(channel(src, shift), vertexAlpha));
    };
    return pack(0xFF, one(16), one(8), one(0));
}

// Reverse subtraction: D' = max(0, mul(D, 255 - s.rgb) - mul(s.rgb, vertexAlpha)).
constexpr std::uint32_t subtract(std::uint32_t src, std::uint32_t dst, std::uint32_t vertexAlpha) {
    auto one = [&](int shift) {
        const std::uint32_t c = channel(src, shift);
        const std::uint32_t kept = mul(channel(dst, shift), 255 - c);
        const std::uint32_t taken = mul(c, vertexAlpha);
        return kept > taken ? kept - taken : 0u;
    };
    return pack(0xFF, one(16), one(8), one(0));
}

// One pixel of a preset: `texel` already modulated by the vertex colour,
// `vertexAlpha` the vertex colour's alpha.
constexpr std::uint32_t apply(BlendPreset preset, std::uint32_t texel, std::uint32_t dst,
                              std::uint32_t vertexAlpha) {
    switch (preset) {
    case BlendPreset::Opaque:
        return texel | 0xFF000000u;
    case BlendPreset::AlphaLinear:
    case BlendPreset::AlphaPoint:
        return over(texel, dst);
    case BlendPreset::Add:
        return add(texel, dst, vertexAlpha);
    case BlendPreset::Subtract:
        return subtract(texel, dst, vertexAlpha);
    }
    return dst;
}

} // namespace platform::gfx::blend
