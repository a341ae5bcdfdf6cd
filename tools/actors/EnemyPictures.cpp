// The sample pictures of the enemies, their attacks and hit sparks.
// Animation sheets are transparent where empty (they are read without a
// colour key) and every enemy stands on the foot row its foot box puts on
// the floor; sparks are black where empty, with black in the top-left
// pixel as their see-through key, because they are drawn additively.

#include "platform/graphics/Surface.h"
#include "tools/actors/EnemyShapes.h"
#include "tools/common/ContentRoot.h"
#include "tools/common/PictureContainer.h"
#include "tools/common/PixelDrawing.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace {

using platform::gfx::Surface;
using namespace enemy_content;

enum class Kind { Slime, Snake, RedSnake, Centipede, Bee, MudMan, MudMan2, Wave };

struct Sheet {
    const char* file;
    int cellWidth;
    int cellHeight;
    int columns;
    int rows;
    int frames; // cells drawn (the rest stay empty)
    int footY;  // the row the enemy stands on
    Kind kind;
    Look look;
};

// Cells tile each sheet exactly; sizes are powers of two.
constexpr Sheet kSheets[] = {
    {"image/slime1.ltx", 64, 64, 4, 1, 4, 47, Kind::Slime, Look::Normal},
    {"image/slime1_damage.ltx", 64, 64, 1, 1, 1, 47, Kind::Slime, Look::Hurt},
    {"image/slime1_atk.ltx", 64, 64, 2, 1, 2, 47, Kind::Slime, Look::Attack},
    {"image/snake.ltx", 128, 64, 4, 1, 3, 59, Kind::Snake, Look::Normal},
    {"image/snake_walk.ltx", 128, 64, 4, 1, 4, 59, Kind::Snake, Look::Normal},
    {"image/snake_damage.ltx", 128, 64, 1, 1, 1, 59, Kind::Snake, Look::Hurt},
    {"image/snake_atk.ltx", 128, 64, 4, 4, 13, 59, Kind::Snake, Look::Attack},
    {"image/snake_red.ltx", 128, 64, 4, 1, 3, 59, Kind::RedSnake, Look::Normal},
    {"image/snake_red_walk.ltx", 128, 64, 4, 1, 4, 59, Kind::RedSnake, Look::Normal},
    {"image/snake_red_damage.ltx", 128, 64, 1, 1, 1, 59, Kind::RedSnake, Look::Hurt},
    {"image/snake_red_atk.ltx", 128, 64, 4, 4, 13, 59, Kind::RedSnake, Look::Attack},
    {"image/mukade.ltx", 128, 128, 4, 2, 8, 125, Kind::Centipede, Look::Normal},
    {"image/mukade_damage.ltx", 128, 128, 1, 1, 1, 125, Kind::Centipede, Look::Hurt},
    {"image/mukade_atk.ltx", 128, 128, 4, 4, 16, 125, Kind::Centipede, Look::Attack},
    {"image/bee.ltx", 32, 32, 2, 1, 2, 26, Kind::Bee, Look::Normal},
    {"image/bee_damage.ltx", 32, 32, 1, 1, 1, 26, Kind::Bee, Look::Hurt},
    {"image/bee_atk.ltx", 32, 32, 4, 4, 12, 26, Kind::Bee, Look::Attack},
    // The mud men are read whole: one 256 x 256 picture each, centre 128.
    {"image/doro.ltx", 256, 256, 1, 1, 1, 192, Kind::MudMan, Look::Normal},
    {"image/doro_dmg.ltx", 256, 256, 1, 1, 1, 192, Kind::MudMan, Look::Hurt},
    {"image/doro_atk.ltx", 256, 256, 1, 1, 1, 192, Kind::MudMan, Look::Attack},
    {"image/doro2.ltx", 256, 256, 1, 1, 1, 192, Kind::MudMan2, Look::Normal},
    {"image/doro_dmg2.ltx", 256, 256, 1, 1, 1, 192, Kind::MudMan2, Look::Hurt},
    {"image/doro_atk2.ltx", 256, 256, 1, 1, 1, 192, Kind::MudMan2, Look::Attack},
    // The player's travelling skill wave: 128 x 128 cells, 3 frames.
    {"image/rsgk.ltx", 128, 128, 2, 2, 3, 128, Kind::Wave, Look::Normal},
};

constexpr Palette kGreenSnake{0xFF5A9C34u, 0xFF3A6A20u, 0xFFC8E090u, 0xFFFFD020u};
constexpr Palette kRedSnake{0xFFC83030u, 0xFF801818u, 0xFFF0D070u, 0xFF40FF40u};
constexpr Palette kMud{0xFF7A5530u, 0xFF5A3C20u, 0xFF9C7448u, 0xFFFFB020u};
constexpr Palette kDarkMud{0xFF5C4A6Au, 0xFF3E3050u, 0xFF7E6A8Cu, 0xFFFF3030u};

void drawCell(tools::CellPainter& p, const Sheet& s, int frame) {
    switch (s.kind) {
    case Kind::Slime:
        return drawSlime(p, s.look, frame, s.frames, s.footY);
    case Kind::Snake:
        return drawSnake(p, kGreenSnake, s.look, frame, s.frames, s.footY);
    case Kind::RedSnake:
        return drawSnake(p, kRedSnake, s.look, frame, s.frames, s.footY);
    case Kind::Centipede:
        return drawCentipede(p, s.look, frame, s.frames, s.footY);
    case Kind::Bee:
        return drawBee(p, s.look, frame, s.frames);
    case Kind::MudMan:
        return drawMudMan(p, kMud, s.look, s.footY);
    case Kind::MudMan2:
        return drawMudMan(p, kDarkMud, s.look, s.footY);
    case Kind::Wave:
        return drawWave(p, frame);
    }
}

std::unique_ptr<Surface> sheetPicture(const Sheet& s) {
    auto image = std::make_unique<Surface>(s.cellWidth * s.columns, s.cellHeight * s.rows);
    image->fill(0x00000000u);
    for (int frame = 0; frame < s.frames; ++frame) {
        tools::CellPainter p(*image, frame % s.columns * s.cellWidth,
                             frame / s.columns * s.cellHeight, s.cellWidth, s.cellHeight);
        drawCell(p, s, frame);
    }
    // The top-left pixel stays the see-through key "nothing".
    image->setPixel(0, 0, 0x00000000u);
    return image;
}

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

// A four-pointed star on black.
std::unique_ptr<Surface> sparkPicture(const Spark& s) {
    auto image = std::make_unique<Surface>(s.size, s.size);
    image->fill(0xFF000000u);
    const int c = s.size / 2;
    for (int y = 0; y < s.size; ++y) {
        for (int x = 0; x < s.size; ++x) {
            const int ax = x > c ? x - c : c - x;
            const int ay = y > c ? y - c : c - y;
            if (ax * ay <= s.size && ax + ay < c - 1) {
                tools::put(*image, x, y, s.colour);
            }
        }
    }
    return image;
}

// The bee's needle and the unused test bullet: pointing along +x (angle 0),
// read whole with no colour key.
std::unique_ptr<Surface> arrow(int w, int h, std::uint32_t colour) {
    auto image = std::make_unique<Surface>(w, h);
    image->fill(0x00000000u);
    for (int y = 0; y < h; ++y) {
        const int half = h / 2;
        const int d = y > half ? y - half : half - y;
        for (int x = 0; x < w - d * w / h; ++x) {
            tools::put(*image, x, y, d <= 1 || x >= w / 2 ? colour : 0x00000000u);
        }
    }
    image->setPixel(0, 0, 0x00000000u);
    return image;
}

bool write(const Surface& image, const std::filesystem::path& root, const char* name) {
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
        ok &= write(*sheetPicture(s), *root, s.file);
    }
    for (const Spark& s : kSparks) {
        ok &= write(*sparkPicture(s), *root, s.file);
    }
    ok &= write(*arrow(16, 8, 0xFFE0E0E0u), *root, "image/needle.ltx");
    ok &= write(*arrow(16, 16, 0xFFFF00FFu), *root, "image/test_bullet.ltx");
    return ok ? 0 : 1;
}
