#pragma once

#include "platform/graphics/Surface.h"
#include "platform/image/PngEncoder.h"
#include "tests/platform/graphics/SurfaceProbe.h"

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

namespace testsupport {

inline std::string le32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
            static_cast<char>(u >> 24)};
}

// PNG file bytes of a picture given as ARGB values row after row.
inline std::string png(std::int32_t width, std::int32_t height,
                       const std::vector<std::uint32_t>& argb) {
    const auto bytes = platform::image::encodePng({width, height, argb});
    return {bytes.begin(), bytes.end()};
}

// A picture whose pixel (x, y) is produced by f(x, y).
template <typename F> std::string pngOf(std::int32_t width, std::int32_t height, F f) {
    std::vector<std::uint32_t> argb;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            argb.push_back(f(x, y));
        }
    }
    return png(width, height, argb);
}

// A scrambled container around a payload: header, then the deflated
// payload with every byte XORed with `key`.
inline std::string container(const std::string& payload, std::uint8_t key, std::int32_t width = 0,
                             std::int32_t height = 0, std::int32_t inflatedSize = -1) {
    uLongf size = compressBound(payload.size());
    std::string body(size, '\0');
    compress2(reinterpret_cast<Bytef*>(body.data()), &size,
              reinterpret_cast<const Bytef*>(payload.data()), payload.size(), 9);
    body.resize(size);
    for (char& c : body) {
        c = static_cast<char>(c ^ key);
    }
    const std::int32_t inflated =
        inflatedSize < 0 ? static_cast<std::int32_t>(payload.size()) : inflatedSize;
    return le32(0) + std::string(1, '\0') + le32(width) + le32(height) + le32(inflated) + body;
}

// The smallest rectangle of pixels differing from `background`.
using platform::gfx::test::changedArea;

} // namespace testsupport
