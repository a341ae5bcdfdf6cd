// Kaya's hit sparks, the liberation effects, the skill banners, the items,
// the evil spirit and the receiver's piece.

#include "tools/actors/KayaCanvas.h"
#include "tools/common/CellPainter.h"
#include "tools/common/PixelFont.h"

#include <cmath>
#include <memory>

namespace kaya_content {

namespace {

constexpr double kPi = 3.14159265358979;

// A crescent cut, the way a slash leaves it; mirrored for the reversed one.
std::unique_ptr<Surface> slashSpark(int width, int height, bool reversed, std::uint32_t colour) {
    auto s = std::make_unique<Surface>(width, height);
    s->fill(0x00000000u);
    const int cx = width / 2;
    const int cy = height / 2;
    // Leaves a 4-pixel margin above and below: a height of 64 gives a radius of 28.
    const int r = height / 2 - 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Scales x to the height, so a wide picture gets the same crescent stretched: at 128 x
            // 64 an offset of 56 counts as 28.
            const double dx = (x - cx) * static_cast<double>(height) / width;
            const double dy = y - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            // The cut-out circle sits 6 to the right and is 4 smaller. With r = 28 the crescent is
            // 10 thick on the left, from -28 to -18, and vanishes on the right, where the cut-out
            // reaches 30.
            const double inner = std::sqrt((dx - 6) * (dx - 6) + dy * dy);
            if (d <= r && inner > r - 4) {
                put(*s, reversed ? width - 1 - x : x, y, colour);
            }
        }
    }
    return s;
}

// Rings of the given radii in cells of `cell` (additive: black elsewhere).
std::unique_ptr<Surface> rings(int columns, int rows, int frames, int cell, std::uint32_t colour) {
    auto s = std::make_unique<Surface>(cell * columns, cell * rows);
    s->fill(0x00000000u);
    for (int frame = 0; frame < frames; ++frame) {
        // Cells fill row by row: with 3 columns of 128, frame 4 starts at (128, 128).
        const int left = frame % columns * cell;
        const int top = frame / columns * cell;
        // Shrinks by 2 per frame: a 128 cell gives 58 down to 48 over six frames. More frames or a
        // smaller cell must still leave this above 2, the deepest inset below.
        const int radius = cell / 2 - 6 - frame * 2;
        // Half-degree steps: 720 samples against a circumference of about 364 pixels at radius 58,
        // which leaves no gaps. The inner loop thickens the ring inward.
        for (int a = 0; a < 720; ++a) {
            const double t = a * kPi / 360.0;
            for (int w = 0; w < 3; ++w) {
                put(*s, left + cell / 2 + static_cast<int>(std::cos(t) * (radius - w)),
                    top + cell / 2 + static_cast<int>(std::sin(t) * (radius - w)), colour);
            }
        }
    }
    return s;
}

// A star with one longer point, so that its turning shows.
std::unique_ptr<Surface> auraCentre() {
    auto s = std::make_unique<Surface>(128, 128);
    s->fill(0x00000000u);
    for (int a = 0; a < 360; a += 45) {
        const int length = a == 0 ? 60 : 40;
        const double t = a * kPi / 180.0;
        for (int r = 0; r < length; ++r) {
            for (int w = -1; w <= 1; ++w) {
                // Steps r along the ray and w across it, making each ray three pixels wide. The
                // long one, at angle 0, points right and ends at 123, inside the picture.
                put(*s, 64 + static_cast<int>(std::cos(t) * r - std::sin(t) * w),
                    64 + static_cast<int>(std::sin(t) * r + std::cos(t) * w), 0xFFFFF0A0u);
            }
        }
    }
    return s;
}

std::unique_ptr<Surface> banner(const char* text, std::uint32_t colour) {
    auto s = std::make_unique<Surface>(512, 64);
    s->fill(0x00000000u);
    fillRect(*s, 4, 8, 504, 48, 0xC0201020u);
    // The frame takes inclusive corners, so 507 is 4 + 504 - 1 and 55 is 8 + 48 - 1. Change it
    // together with the fill.
    frameRect(*s, 4, 8, 507, 55, colour);
    tools::drawText(*s, text, 20, 18, 4, colour);
    return s;
}

std::unique_ptr<Surface> cherry() {
    auto s = std::make_unique<Surface>(32, 32);
    s->fill(0x00000000u);
    for (int i = 0; i < 12; ++i) {
        // Integer division moves the stems one column outward every three rows, from x = 16 at the
        // top to 13 and 19 on row 15, where the fruit begins.
        put(*s, 16 + i / 3, 4 + i, 0xFF40A030u);
        put(*s, 16 - i / 3, 4 + i, 0xFF40A030u);
    }
    fillEllipse(*s, 10, 21, 6, 6, 0xFFE02030u);
    fillEllipse(*s, 22, 21, 6, 6, 0xFFE02030u);
    return s;
}

std::unique_ptr<Surface> scroll(const char* letter, std::uint32_t colour) {
    auto s = std::make_unique<Surface>(32, 32);
    s->fill(0x00000000u);
    fillRect(*s, 4, 8, 24, 16, 0xFFF0E0C0u);
    // The rollers go on after the paper so that they cover its left and right ends.
    fillEllipse(*s, 4, 16, 3, 9, colour);
    fillEllipse(*s, 27, 16, 3, 9, colour);
    tools::drawText(*s, letter, 13, 9, 2, colour);
    return s;
}

// 16 cells of 32 x 32: a wisp with a face, its flame tail waving with the
// frame.
std::unique_ptr<Surface> spirit() {
    auto s = std::make_unique<Surface>(128, 128);
    s->fill(0x00000000u);
    for (int frame = 0; frame < 16; ++frame) {
        // The painter is set on one 32 x 32 cell, so the shapes below use the same cell
        // coordinates in each frame.
        tools::CellPainter p(*s, frame % 4 * 32, frame / 4 * 32, 32, 32);
        // Sixteen frames make one full sine turn, so the last leads back into the first. At frame
        // 4 the sway is 3, and the tip, moved 1.6 times as far, stands at x = 20.8 while the base
        // stays put.
        const double sway = 3.0 * std::sin(frame * kPi / 8.0);
        p.polygon({{10.0, 17.0},
                   {22.0, 17.0},
                   {19.0 + sway, 7.0},
                   {16.0 + sway * 1.6, 1.5},
                   {13.0 + sway, 7.0}},
                  0xFFA050E0u);
        p.ellipse({16.0, 19.0}, 8.0, 7.5, 0xFFA050E0u);
        p.ellipse({15.0 + sway * 0.4, 17.0}, 4.5, 4.0, 0xFFD8A8FFu);
        p.ellipse({13.0, 20.0}, 1.3, 2.0, 0xFF301040u);
        p.ellipse({19.0, 20.0}, 1.3, 2.0, 0xFF301040u);
        p.outline(0xFF3A1458u);
    }
    return s;
}

std::unique_ptr<Surface> piece() {
    auto s = std::make_unique<Surface>(32, 32);
    s->fill(0x00000000u);
    fillEllipse(*s, 16, 16, 6, 10, 0xFFFF80C0u);
    // The paler core has half the radii and must come second to show.
    fillEllipse(*s, 16, 16, 3, 5, 0xFFFFE0F0u);
    return s;
}

} // namespace

bool writeEffectPictures(const std::filesystem::path& root) {
    bool ok = true;
    // The &= does not short-circuit, so a failed picture still lets the rest be written, and one
    // failure is enough to make the result false.
    ok &= write(*slashSpark(64, 64, false, 0xFFFFFFC0u), root, "image/slash.ltx");
    ok &= write(*slashSpark(64, 64, true, 0xFFFFE0A0u), root, "image/slash_r.ltx");
    ok &= write(*slashSpark(128, 64, false, 0xFFFFC060u), root, "image/slash_dash.ltx");
    ok &= write(*slashSpark(64, 64, false, 0xFF80E0FFu), root, "image/slash_skill1.ltx");
    ok &= write(*rings(3, 2, 6, 128, 0xFF806020u), root, "image/aura.ltx");
    ok &= write(*auraCentre(), root, "image/aura_central.ltx");
    ok &= write(*rings(1, 1, 1, 128, 0xFFFFFFFFu), root, "image/liberate_shougekiha.ltx");
    ok &= write(*piece(), root, "image/power_piece.ltx");
    // The banner names keep their backslash; the files live under image/.
    ok &= write(*banner("RENGEKI N", 0xFFFFD040u), root, "image/skillname_kayaN.ltx");
    ok &= write(*banner("TENGEKI JN", 0xFF80E0FFu), root, "image/skillname_kayaJN.ltx");
    return ok;
}

bool writeItemPictures(const std::filesystem::path& root) {
    bool ok = true;
    // As with the effects, each item is attempted whatever happened to those before it.
    ok &= write(*cherry(), root, "image/cherry.ltx");
    ok &= write(*scroll("M", 0xFF3060C0u), root, "image/sho_mitibiki.ltx");
    ok &= write(*scroll("R", 0xFFC03030u), root, "image/sho_renge.ltx");
    ok &= write(*scroll("T", 0xFF30A040u), root, "image/sho_tenge.ltx");
    ok &= write(*spirit(), root, "image/evil_sprit.ltx");
    return ok;
}

} // namespace kaya_content
