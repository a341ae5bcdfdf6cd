// The sample pictures of Kaya, her sparks and liberation effects, the skill
// banners, the items, the evil spirit and the spirit receiver's piece.
//
// Kaya faces left (the pictures' own direction) and stands on row 114 of
// every 128 x 128 cell, 50 below its centre, where her foot box puts the
// floor. Every attack cell shows the band her blade swept in that cell, so
// a swing reads at a glance. The top-left pixel of every picture is
// transparent black: read with a colour key that key is "nothing", so every
// read mode sees the same picture. Pictures drawn additively are black
// wherever they are empty.

#include "platform/graphics/Surface.h"
#include "tools/actors/KayaCanvas.h"
#include "tools/actors/KayaPoses.h"
#include "tools/common/ContentRoot.h"

#include <filesystem>
#include <memory>

namespace {

using platform::gfx::Surface;
using namespace kaya_content;

constexpr int kCell = 128;

struct Sheet {
    const char* file;
    int columns;
    int rows;
    int frames;
    Motion motion;
};

// Cells of 128 x 128; every sheet tiles exactly and is a power of two wide.
constexpr Sheet kSheets[] = {
    {"image/kaya_wait.ltx", 4, 4, 16, Motion::Wait},
    {"image/kaya_walk.ltx", 4, 1, 3, Motion::Walk},
    {"image/kaya_dash.ltx", 4, 1, 4, Motion::Dash},
    {"image/kaya_jump_up.ltx", 2, 1, 2, Motion::JumpUp},
    {"image/kaya_jump_down.ltx", 2, 1, 2, Motion::JumpDown},
    {"image/kaya_damage.ltx", 1, 1, 1, Motion::Damage},
    {"image/kaya_dead.ltx", 2, 1, 2, Motion::Dead},
    {"image/kaya_liberate.ltx", 4, 4, 12, Motion::Liberate},
    {"image/kaya_squat1.ltx", 1, 1, 1, Motion::Squat},
    {"image/kaya_dash_atk.ltx", 8, 1, 5, Motion::DashSlash},
    {"image/kaya_soak.ltx", 1, 1, 1, Motion::Soak},
    {"image/kaya_atkN1.ltx", 4, 1, 4, Motion::Hit1},
    {"image/kaya_atkN2.ltx", 4, 1, 4, Motion::Hit2},
    {"image/kaya_atkN3.ltx", 4, 1, 4, Motion::Hit3},
    {"image/kaya_jump_atk1.ltx", 4, 1, 3, Motion::JumpSlash1},
    {"image/kaya_jump_atk2.ltx", 4, 1, 3, Motion::JumpSlash2},
    {"image/kaya_skill1.ltx", 4, 2, 8, Motion::SkillN},
    {"image/kaya_skill_JN.ltx", 8, 4, 24, Motion::SkillJN},
};

std::unique_ptr<Surface> sheetPicture(const Sheet& sheet) {
    auto s = std::make_unique<Surface>(kCell * sheet.columns, kCell * sheet.rows);
    s->fill(0x00000000u);
    for (int frame = 0; frame < sheet.frames; ++frame) {
        CellPainter p(*s, frame % sheet.columns * kCell, frame / sheet.columns * kCell, kCell,
                      kCell);
        drawMotion(p, sheet.motion, frame, sheet.frames);
    }
    return s;
}

bool writeKaya(const std::filesystem::path& root) {
    bool ok = true;
    for (const Sheet& sheet : kSheets) {
        ok &= write(*sheetPicture(sheet), root, sheet.file);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const auto root = tools::contentRoot(argc, argv);
    if (!root) {
        return 2;
    }
    bool ok = writeKaya(*root);
    ok &= kaya_content::writeEffectPictures(*root);
    ok &= kaya_content::writeItemPictures(*root);
    return ok ? 0 : 1;
}
