#pragma once

#include "platform/image/PngEncoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace suiryo::action::map::test {

// Cells by row, then column.
using Grid = std::vector<std::vector<std::int32_t>>;

// A grid drawn as text: '.' is 0, '0'-'9' their value, 'a'-'e' 10-14.
inline Grid art(const std::vector<std::string>& rows) {
    Grid grid;
    for (const std::string& line : rows) {
        std::vector<std::int32_t> row;
        for (char c : line) {
            row.push_back(c == '.' ? 0 : c >= 'a' ? c - 'a' + 10 : c - '0');
        }
        grid.push_back(row);
    }
    return grid;
}

inline Grid filled(std::int32_t columns, std::int32_t rows, std::int32_t value = 0) {
    return Grid(static_cast<std::size_t>(rows),
                std::vector<std::int32_t>(static_cast<std::size_t>(columns), value));
}

inline std::string cellLines(const Grid& grid) {
    std::string text;
    for (const auto& row : grid) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            text += c ? "," : "";
            text += std::to_string(row[c]);
        }
        text += "\r\n";
    }
    return text;
}

inline std::string layer(const std::string& kind, const Grid& grid,
                         const std::string& chips = "chip.png", std::int32_t count = 1) {
    return "layer:" + kind + "," + std::to_string(count) + "," + chips + "\r\n" + cellLines(grid);
}

inline std::string header(std::int32_t columns, std::int32_t rows, std::int32_t bw = 32,
                          std::int32_t bh = 32) {
    return std::to_string(columns) + "," + std::to_string(rows) + "," + std::to_string(bw) + "," +
           std::to_string(bh) + ",0,0\r\n";
}

// A complete playable map text: footing, enemies and move events (all zero
// unless given) and any further lines.
inline std::string mapText(std::int32_t id, const Grid& asiba, const Grid& events = {},
                           const Grid& enemies = {}, const std::string& more = {}) {
    const auto rows = static_cast<std::int32_t>(asiba.size());
    const auto columns = static_cast<std::int32_t>(asiba[0].size());
    return header(columns, rows) + "ID:" + std::to_string(id) + "\r\n" + layer("asiba", asiba) +
           layer("enemy", enemies.empty() ? filled(columns, rows) : enemies) +
           layer("move_event", events.empty() ? filled(columns, rows) : events) + more;
}

// PNG file bytes of a picture whose pixel (x, y) is f(x, y).
template <typename F> std::string pngOf(std::int32_t width, std::int32_t height, F f) {
    std::vector<std::uint32_t> argb;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            argb.push_back(f(x, y));
        }
    }
    const auto bytes = platform::image::encodePng({width, height, argb});
    return {bytes.begin(), bytes.end()};
}

// The chip picture of the play layers: one transparent 32x32 cell.
inline std::string blankChip() {
    return pngOf(32, 32, [](int, int) { return 0u; });
}

// The little-endian records of a record file, one per line.
inline std::string records(const std::vector<std::u16string>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        const auto n = static_cast<std::uint32_t>(line.size());
        bytes += {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
        for (char16_t c : line) {
            bytes += {char(c & 0xFF), char(c >> 8)};
        }
    }
    return bytes;
}

} // namespace suiryo::action::map::test
