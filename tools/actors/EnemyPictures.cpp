// The sample pictures of the enemies, their attacks and hit sparks. Every
// animation cell shows its frame index as a row of blue ticks along its
// top edge and the character's foot line as a bright line, so a wrong cell
// size, frame count or foot box shows at a glance. Animation sheets are
// transparent where empty (they are read without a colour key); sparks are
// black where empty, with black in the top-left pixel as their see-through
// key, because they are drawn additively.

#include "platform/image/ImageDecoder.h"
#include "tools/common/ContentRoot.h"
#include "tools/common/PictureContainer.h"
#include "tools/common/PixelDrawing.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using platform::image::DecodedImage;

constexpr std::uint32_t kTick = 0xFF2030E0u;
constexpr std::uint32_t kFoot = 0xFF00FF40u;

struct Sheet {
    const char* file;
    int cellWidth;
    int cellHeight;
    int columns;
    int rows;
    int frames;         // cells drawn (the rest stay empty)
    int footY;          // foot line row inside a cell, -1 for none
    std::uint32_t body; // the figure's colour
};

// Cells tile each sheet exactly; sizes are powers of two.
constexpr Sheet kSheets[] = {
    {"image/slime1.ltx", 64, 64, 4, 1, 4, 47, 0xFF30C060u},
    {"image/slime1_damage.ltx", 64, 64, 1, 1, 1, 47, 0xFFE04040u},
    {"image/slime1_atk.ltx", 64, 64, 2, 1, 2, 47, 0xFF20E0A0u},
    {"image/snake.ltx", 128, 64, 4, 1, 3, 59, 0xFF60A030u},
    {"image/snake_walk.ltx", 128, 64, 4, 1, 4, 59, 0xFF70B040u},
    {"image/snake_damage.ltx", 128, 64, 1, 1, 1, 59, 0xFFE04040u},
    {"image/snake_atk.ltx", 128, 64, 4, 4, 13, 59, 0xFF90D050u},
    {"image/snake_red.ltx", 128, 64, 4, 1, 3, 59, 0xFFC03030u},
    {"image/snake_red_walk.ltx", 128, 64, 4, 1, 4, 59, 0xFFD04040u},
    {"image/snake_red_damage.ltx", 128, 64, 1, 1, 1, 59, 0xFFFF8080u},
    {"image/snake_red_atk.ltx", 128, 64, 4, 4, 13, 59, 0xFFF05050u},
    {"image/mukade.ltx", 128, 128, 4, 2, 8, 125, 0xFF806020u},
    {"image/mukade_damage.ltx", 128, 128, 1, 1, 1, 125, 0xFFE04040u},
    {"image/mukade_atk.ltx", 128, 128, 4, 4, 16, 125, 0xFFB08030u},
    {"image/bee.ltx", 32, 32, 2, 1, 2, 26, 0xFFE0C020u},
    {"image/bee_damage.ltx", 32, 32, 1, 1, 1, 26, 0xFFE04040u},
    {"image/bee_atk.ltx", 32, 32, 4, 4, 12, 26, 0xFFFFE040u},
    // The mud men are read whole: one 256 x 256 picture each, centre 128.
    {"image/doro.ltx", 256, 256, 1, 1, 1, 192, 0xFF705030u},
    {"image/doro_dmg.ltx", 256, 256, 1, 1, 1, 192, 0xFFC05050u},
    {"image/doro_atk.ltx", 256, 256, 1, 1, 1, 192, 0xFF906040u},
    {"image/doro2.ltx", 256, 256, 1, 1, 1, 192, 0xFF504060u},
    {"image/doro_dmg2.ltx", 256, 256, 1, 1, 1, 192, 0xFFA05070u},
    {"image/doro_atk2.ltx", 256, 256, 1, 1, 1, 192, 0xFF705080u},
    // The player's travelling skill wave: 128 x 128 cells, 3 frames.
    {"image/rsgk.ltx", 128, 128, 2, 2, 3, -1, 0xFF60C0FFu},
};

struct Spark {
    const char* file;
    int size;
    std::uint32_t colour;
};

constexpr Spark kSparks[] = {
    {"image/tackle.ltx", 64, 0xFF40FF80u},
    {"image/slash_small.ltx", 64, 0xFFFFFFA0u},
    {"image/slash_cross.ltx", 128, 0xFFFFC060u},
    {"image/punch.ltx", 128, 0xFFFF8040u},
};

DecodedImage blank(int w, int h, std::uint32_t fill) {
    DecodedImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill);
    return image;
}

using tools::put;

// One cell: an ellipse standing on the foot line (or centred), the frame
// ticks along the top and the foot line.
void drawCell(DecodedImage& image, const Sheet& s, int left, int top, int frame) {
    const int w = s.cellWidth;
    const int h = s.cellHeight;
    const int bottom = s.footY >= 0 ? s.footY : h - h / 8;
    const int rx = w * 3 / 8;
    const int ry = (bottom - h / 8) / 2;
    const int cx = w / 2;
    const int cy = bottom - ry;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x - cx) / static_cast<double>(rx);
            const double dy = (y - cy) / static_cast<double>(ry);
            if (dx * dx + dy * dy <= 1.0) {
                // The face looks left (the pictures' own direction).
                const bool eye =
                    x > cx - rx * 2 / 3 && x < cx - rx / 3 && y > cy - ry / 2 && y < cy - ry / 4;
                put(image, left + x, top + y, eye ? 0xFF000000u : s.body);
            }
        }
    }
    const int tick = w >= 64 ? 4 : 2;
    for (int i = 0; i <= frame; ++i) {
        for (int y = 1; y < 1 + tick; ++y) {
            for (int x = 0; x < tick; ++x) {
                put(image, left + 1 + i * (tick + 1) + x, top + y, kTick);
            }
        }
    }
    if (s.footY >= 0) {
        for (int x = 0; x < w; ++x) {
            put(image, left + x, top + s.footY, kFoot);
        }
    }
}

DecodedImage sheetPicture(const Sheet& s) {
    DecodedImage image = blank(s.cellWidth * s.columns, s.cellHeight * s.rows, 0x00000000u);
    for (int frame = 0; frame < s.frames; ++frame) {
        drawCell(image, s, frame % s.columns * s.cellWidth, frame / s.columns * s.cellHeight,
                 frame);
    }
    return image;
}

// A four-pointed star on black.
DecodedImage sparkPicture(const Spark& s) {
    DecodedImage image = blank(s.size, s.size, 0xFF000000u);
    const int c = s.size / 2;
    for (int y = 0; y < s.size; ++y) {
        for (int x = 0; x < s.size; ++x) {
            const int ax = x > c ? x - c : c - x;
            const int ay = y > c ? y - c : c - y;
            if (ax * ay <= s.size && ax + ay < c - 1) {
                put(image, x, y, s.colour);
            }
        }
    }
    return image;
}

// The bee's needle and the unused test bullet: pointing along +x (angle 0),
// read whole with no colour key.
DecodedImage arrow(int w, int h, std::uint32_t colour) {
    DecodedImage image = blank(w, h, 0x00000000u);
    for (int y = 0; y < h; ++y) {
        const int half = h / 2;
        const int d = y > half ? y - half : half - y;
        for (int x = 0; x < w - d * w / h; ++x) {
            put(image, x, y, d <= 1 || x >= w / 2 ? colour : 0x00000000u);
        }
    }
    return image;
}

bool write(const DecodedImage& image, const std::filesystem::path& root, const char* name) {
    return tools::writePicture(image, root, name);
}

} // namespace

int main(int argc, char** argv) {
    const auto root = tools::contentRoot(argc, argv);
    if (!root) {
        return 2;
    }
    bool ok = true;
    for (const Sheet& s : kSheets) {
        ok &= write(sheetPicture(s), *root, s.file);
    }
    for (const Spark& s : kSparks) {
        ok &= write(sparkPicture(s), *root, s.file);
    }
    ok &= write(arrow(16, 8, 0xFFE0E0E0u), *root, "image/needle.ltx");
    ok &= write(arrow(16, 16, 0xFFFF00FFu), *root, "image/test_bullet.ltx");
    return ok ? 0 : 1;
}
