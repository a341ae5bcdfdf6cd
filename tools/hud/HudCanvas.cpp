/*
 * Draws the shapes and text of the head-up display and pause pictures into a Surface the caller
 * owns. Rectangles go through the shared clipped fill, while discs set single pixels and check the
 * picture's edges themselves. Text is split by character: digits come from the small table here,
 * everything else from the shared font, and both keep the same advance so that they mix in one
 * string.
 */
#include "tools/hud/HudCanvas.h"

#include "tools/common/PictureContainer.h"
#include "tools/common/PixelFont.h"

#include <array>
#include <cstdio>

namespace hud {

void frameRect(Surface& s, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
               std::int32_t t, std::uint32_t argb) {
    // The border stays inside the w x h box: with y 4, h 91 and t 2 the bottom strip covers rows
    // 93 and 94.
    fillRect(s, x, y, w, t, argb);
    fillRect(s, x, y + h - t, w, t, argb);
    fillRect(s, x, y, t, h, argb);
    fillRect(s, x + w - t, y, t, h, argb);
}

void disc(Surface& s, std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t ring,
          std::uint32_t argb) {
    const std::int32_t outer = radius * radius;
    // A filled disc uses -1 so that the centre, at distance 0, still passes d > inner. Radius 31
    // with ring 3 keeps squared distances from 785 to 961.
    const std::int32_t inner = ring > 0 ? (radius - ring) * (radius - ring) : -1;
    for (std::int32_t py = cy - radius; py <= cy + radius; ++py) {
        for (std::int32_t px = cx - radius; px <= cx + radius; ++px) {
            const std::int32_t d = (px - cx) * (px - cx) + (py - cy) * (py - cy);
            if (d <= outer && d > inner && px >= 0 && py >= 0 && px < s.width() &&
                py < s.height()) {
                s.setPixel(px, py, argb);
            }
        }
    }
}

namespace {

// Rows top to bottom of the 3 x 5 digits, bit 2 the leftmost column.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

} // namespace

void drawDigit(Surface& s, std::int32_t digit, std::int32_t x, std::int32_t y, std::int32_t scale,
               std::uint32_t argb) {
    const auto& rows = kDigits[static_cast<std::size_t>(digit % 10)];
    for (std::int32_t r = 0; r < 5; ++r) {
        for (std::int32_t c = 0; c < 3; ++c) {
            // 4 >> c tests bit 2 for the left column, so a row value of 6 lights columns 0 and 1.
            if (rows[static_cast<std::size_t>(r)] & (4 >> c)) {
                fillRect(s, x + c * scale, y + r * scale, scale, scale, argb);
            }
        }
    }
}

std::int32_t textWidth(std::string_view text, std::int32_t scale) {
    return tools::textWidth(text, scale);
}

// Letters through the menus' font; digits drawn 5 x 7 from the narrow ones.
void drawText(Surface& s, std::string_view text, std::int32_t x, std::int32_t y, std::int32_t scale,
              std::uint32_t argb) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const std::int32_t cx = x + static_cast<std::int32_t>(i) * 6 * scale;
        if (c >= '0' && c <= '9') {
            // 3 x 5 cells of 5/3 x 7/5 scale fill the 5 x 7 box closely enough.
            drawDigit(s, c - '0', cx + scale, y + scale, scale, argb);
        } else {
            tools::drawText(s, std::string_view(&text[i], 1), cx, y, scale, argb);
        }
    }
}

void centredText(Surface& s, std::string_view text, std::int32_t cx, std::int32_t cy,
                 std::int32_t scale, std::uint32_t argb) {
    const std::int32_t x = cx - textWidth(text, scale) / 2;
    // Glyphs are 7 cells high: scale 3 makes 21 pixels, halved to 10, so cy 16 starts the text at
    // row 6.
    const std::int32_t y = cy - 7 * scale / 2;
    // The shadow goes first so that the text covers it.
    drawText(s, text, x + scale, y + scale, scale, 0xFF000000u);
    drawText(s, text, x, y, scale, argb);
}

bool write(const Surface& s, const std::filesystem::path& root, const char* name) {
    return tools::writePicture(s, root, name, "hud content: ");
}

} // namespace hud
