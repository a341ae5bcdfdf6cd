#include "tools/actors/KayaCanvas.h"

#include "tools/common/PictureContainer.h"

#include <array>
#include <cstdio>
#include <string>

namespace kaya_content {

namespace {

constexpr std::uint32_t kTick = 0xFF2030E0u;
constexpr std::uint32_t kDigit = 0xFFFFE000u;

} // namespace

void fillEllipse(Surface& s, int cx, int cy, int rx, int ry, std::uint32_t argb) {
    for (int y = cy - ry; y <= cy + ry; ++y) {
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const double dx = (x - cx) / static_cast<double>(rx);
            const double dy = (y - cy) / static_cast<double>(ry);
            if (dx * dx + dy * dy <= 1.0) {
                put(s, x, y, argb);
            }
        }
    }
}

void frameRect(Surface& s, int left, int top, int right, int bottom, std::uint32_t argb) {
    for (int x = left; x <= right; ++x) {
        put(s, x, top, argb);
        put(s, x, bottom, argb);
    }
    for (int y = top; y <= bottom; ++y) {
        put(s, left, y, argb);
        put(s, right, y, argb);
    }
}

// A 3 x 5 digit, scaled.
void drawDigits(Surface& s, int number, int x, int y, int scale) {
    static constexpr std::array<std::uint16_t, 10> kGlyphs{0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9,
                                                           0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};
    const std::string text = std::to_string(number);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint16_t glyph = kGlyphs[static_cast<std::size_t>(text[i] - '0')];
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if ((glyph >> (14 - row * 3 - col)) & 1) {
                    for (int k = 0; k < scale * scale; ++k) {
                        put(s, x + (static_cast<int>(i) * 4 + col) * scale + k % scale,
                            y + row * scale + k / scale, kDigit);
                    }
                }
            }
        }
    }
}

void labelFrame(Surface& s, int left, int top, int frame, int cellSize) {
    const int tick = cellSize >= 64 ? 3 : 1;
    for (int i = 0; i <= frame && i < 16; ++i) {
        for (int k = 0; k < tick * tick; ++k) {
            put(s, left + 1 + i * (tick + 1) + k % tick, top + 1 + k / tick, kTick);
        }
    }
    drawDigits(s, frame, left + 2, top + 2 + tick + 1, cellSize >= 64 ? 2 : 1);
}

bool write(const Surface& picture, const std::filesystem::path& root, const char* name) {
    return tools::writePicture(picture, root, name);
}

} // namespace kaya_content
