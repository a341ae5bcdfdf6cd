#include "tools/hud/HudPictures.h"

#include "tools/hud/HudCanvas.h"

#include <cmath>

namespace hud {

namespace {

constexpr std::uint32_t kPanel = 0xC0182030u;
constexpr std::uint32_t kTrough = 0xFF080808u;
constexpr std::uint32_t kEdge = 0xFFD0B070u;
constexpr std::uint32_t kLabel = 0xFFF0E8D0u;

// The bars are drawn at (158, 59) and (158, 78), 138 x 13, between the frame
// (under them) and the cover (over them).
constexpr std::int32_t kBarX = 158, kLifeY = 59, kSkillY = 78, kBarW = 138, kBarH = 13;

bool gaugeFrame(const std::filesystem::path& root) {
    Surface s(512, 128);
    fillRect(s, 4, 4, 300, 91, kPanel);
    fillRect(s, kBarX, kLifeY, kBarW, kBarH, kTrough);
    fillRect(s, kBarX, kSkillY, kBarW, kBarH, kTrough);
    drawText(s, "KAYA", kBarX, 36, 2, kLabel);
    disc(s, 64, 64, 58, 0, 0xFF101820u); // the flower's ground
    return write(s, root, "image/gauge_kaya.ltx");
}

bool gaugeCover(const std::filesystem::path& root) {
    Surface s(512, 128);
    frameRect(s, 4, 4, 300, 91, 2, kEdge);
    for (const std::int32_t y : {kLifeY, kSkillY}) {
        frameRect(s, kBarX - 2, y - 2, kBarW + 4, kBarH + 4, 2, kEdge);
        // Tick marks every quarter, over the bar.
        for (std::int32_t q = 1; q < 4; ++q) {
            fillRect(s, kBarX + kBarW * q / 4, y, 1, 3, kEdge);
        }
    }
    drawText(s, "LP", kBarX - 28, kLifeY + 3, 1, kLabel);
    drawText(s, "SP", kBarX - 28, kSkillY + 3, 1, kLabel);
    disc(s, 64, 64, 60, 3, kEdge);
    return write(s, root, "image/gauge_cover.ltx");
}

// Cell 0 the empty flower, cells 1-4 its four petals (one a quarter of the
// gauge), each alone on a clear cell so that the layers stack.
bool flowerGauge(const std::filesystem::path& root) {
    Surface s(640, 128);
    disc(s, 64, 64, 48, 4, 0xFF606060u);
    disc(s, 64, 64, 10, 0, 0xFF807040u);
    const std::uint32_t petals[4] = {0xFFFF80A0u, 0xFFFF6090u, 0xFFFF4080u, 0xFFFF2070u};
    for (std::int32_t i = 0; i < 4; ++i) {
        const double a = 3.14159265358979 / 2 * i + 3.14159265358979 / 4;
        const auto cx = static_cast<std::int32_t>(128 * (i + 1) + 64 + 28 * std::cos(a));
        const auto cy = static_cast<std::int32_t>(64 - 28 * std::sin(a));
        disc(s, cx, cy, 20, 0, petals[i]);
    }
    return write(s, root, "image/flower_gauge.ltx");
}

// Cell 0 pulses while spirits flow in, cell 1 while the gauge is full. The
// full one must read at a glance as "liberate now": a thin pale ring like
// the filling one went unnoticed in play, so it is a broad gold ring with a
// white one inside it.
bool flowerBlink(const std::filesystem::path& root) {
    Surface s(256, 128);
    disc(s, 64, 64, 52, 6, 0xFFFFF0C0u); // filling
    disc(s, 128 + 64, 64, 63, 16, 0xFFFFC020u);
    disc(s, 128 + 64, 64, 45, 3, 0xFFFFFFFFu);
    return write(s, root, "image/flower_gauge_blink.ltx");
}

// 5 x 7 digits, rows top to bottom, bit 4 the leftmost column.
constexpr std::uint8_t kTallDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

// Columns of 2, 2, 1, 2 and 2 pixels: 9 wide, so that neighbouring digits
// keep a gap at their spacing.
void tallDigit(Surface& s, std::int32_t digit, std::int32_t x, std::int32_t y, std::int32_t sy,
               std::uint32_t argb) {
    static constexpr std::int32_t kColumnX[5] = {0, 2, 4, 5, 7};
    static constexpr std::int32_t kColumnW[5] = {2, 2, 1, 2, 2};
    for (std::int32_t r = 0; r < 7; ++r) {
        for (std::int32_t c = 0; c < 5; ++c) {
            if (kTallDigits[digit][r] >> (4 - c) & 1) {
                fillRect(s, x + kColumnX[c], y + r * sy, kColumnW[c], sy, argb);
            }
        }
    }
}

// The digits stand about 10.7 px apart, so each glyph is 9 px wide (left of
// its cell's centre, clear of the label); at 21 px it is as tall as the
// capitals of "HITS" beside it.
bool comboPictures(const std::filesystem::path& root) {
    constexpr std::int32_t kScale = 3;
    Surface digits(320, 32);
    for (std::int32_t d = 0; d < 10; ++d) {
        tallDigit(digits, d, 32 * d + 10, 8, kScale, 0xFF000000u);
        tallDigit(digits, d, 32 * d + 9, 6, kScale, 0xFFFFE040u);
    }
    Surface label(128, 32);
    centredText(label, "HITS", 64, 16, kScale, 0xFFFFFFFFu);
    return write(digits, root, "image/combo_num.ltx") && write(label, root, "image/combo_hit.ltx");
}

bool banner(const std::filesystem::path& root, const char* name, std::int32_t w, std::int32_t h,
            const char* line1, const char* line2, std::uint32_t colour) {
    Surface s(w, h);
    fillRect(s, 2, 2, w - 4, h - 4, 0xA0000000u);
    frameRect(s, 2, 2, w - 4, h - 4, 2, colour);
    if (line2) {
        centredText(s, line1, w / 2, h / 3, 4, colour);
        centredText(s, line2, w / 2, h * 2 / 3 + 4, 2, 0xFFFFFFFFu);
    } else {
        centredText(s, line1, w / 2, h / 2, 5, colour);
    }
    return write(s, root, name);
}

bool sepia(const std::filesystem::path& root) {
    Surface s(800, 600);
    for (std::int32_t y = 0; y < 600; ++y) {
        const auto t = static_cast<std::uint32_t>(y * 60 / 600);
        for (std::int32_t x = 0; x < 800; ++x) {
            s.setPixel(x, y, 0xFF000000u | (0x70 + t) << 16 | (0x58 + t) << 8 | (0x38 + t / 2));
        }
    }
    s.setPixel(0, 0, 0u);
    return write(s, root, "image/map_sepia.lsf");
}

} // namespace

bool writeHudPictures(const std::filesystem::path& root) {
    bool ok = gaugeFrame(root) && gaugeCover(root) && flowerGauge(root) && flowerBlink(root);
    ok &= comboPictures(root);
    ok &= banner(root, "image/ninmu_stg1.ltx", 512, 128, "MISSION", "TAKE THE RENGE SCROLL",
                 0xFFFFD080u);
    ok &= banner(root, "image/ninmu_stg2.ltx", 512, 128, "MISSION", "REACH THE LAST SHRINE",
                 0xFFFFD080u);
    ok &= banner(root, "image/start.ltx", 256, 64, "START", nullptr, 0xFF80FF80u);
    ok &= banner(root, "image/clear.ltx", 256, 64, "CLEAR", nullptr, 0xFF80C0FFu);
    // The talk area belongs to the story's content, which draws it.
    ok &= sepia(root);
    return ok;
}

} // namespace hud
