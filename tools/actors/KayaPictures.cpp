// The sample pictures of Kaya, her sparks and liberation effects, the skill
// banners, the items, the evil spirit and the spirit receiver's piece.
//
// Every animation cell shows its frame index (as digits and as a row of
// ticks along the top), Kaya's foot line (50 pixels below the cell centre)
// and her hit box, so a wrong cell size, frame count or foot box shows at a
// glance. The top-left pixel of every picture is transparent black: read
// with a colour key that key is "nothing", so every read mode sees the
// same picture. Pictures drawn additively are black wherever they are empty.

#include "platform/graphics/Surface.h"
#include "tools/actors/KayaCanvas.h"
#include "tools/common/ContentRoot.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using platform::gfx::Surface;
using namespace kaya_content;

constexpr int kCell = 128;
constexpr int kCentre = kCell / 2;
constexpr int kFootRow = kCentre + 50;
constexpr std::uint32_t kFoot = 0xFF00FF40u;
constexpr std::uint32_t kHitBox = 0xFFFF4040u;

enum class Pose { Stand, Walk, Run, Jump, Hurt, Down, Glow, Slash, Squat };

struct Sheet {
    const char* file;
    int columns;
    int rows;
    int frames;
    Pose pose;
    std::uint32_t body;
};

// Cells of 128 x 128; every sheet tiles exactly and is a power of two wide.
constexpr Sheet kSheets[] = {
    {"image/kaya_wait.ltx", 4, 4, 16, Pose::Stand, 0xFFE07090u},
    {"image/kaya_walk.ltx", 4, 1, 3, Pose::Walk, 0xFFE07090u},
    {"image/kaya_dash.ltx", 4, 1, 4, Pose::Run, 0xFFF08060u},
    {"image/kaya_jump_up.ltx", 2, 1, 2, Pose::Jump, 0xFFE07090u},
    {"image/kaya_jump_down.ltx", 2, 1, 2, Pose::Jump, 0xFFC06080u},
    {"image/kaya_damage.ltx", 1, 1, 1, Pose::Hurt, 0xFFFF4040u},
    {"image/kaya_dead.ltx", 2, 1, 2, Pose::Down, 0xFF805060u},
    {"image/kaya_liberate.ltx", 4, 4, 12, Pose::Glow, 0xFFFFE070u},
    {"image/kaya_squat1.ltx", 1, 1, 1, Pose::Squat, 0xFFE07090u},
    {"image/kaya_dash_atk.ltx", 8, 1, 5, Pose::Slash, 0xFFF0A040u},
    {"image/kaya_soak.ltx", 1, 1, 1, Pose::Glow, 0xFFB070F0u},
    {"image/kaya_atkN1.ltx", 4, 1, 4, Pose::Slash, 0xFFE07090u},
    {"image/kaya_atkN2.ltx", 4, 1, 4, Pose::Slash, 0xFFD06090u},
    {"image/kaya_atkN3.ltx", 4, 1, 4, Pose::Slash, 0xFFC05090u},
    {"image/kaya_jump_atk1.ltx", 4, 1, 3, Pose::Slash, 0xFFE09070u},
    {"image/kaya_jump_atk2.ltx", 4, 1, 3, Pose::Slash, 0xFFD08070u},
    {"image/kaya_skill1.ltx", 4, 2, 8, Pose::Slash, 0xFF70C0F0u},
    {"image/kaya_skill_JN.ltx", 8, 4, 24, Pose::Slash, 0xFF70F0C0u},
};

// Kaya herself, standing on the foot line and facing left (the pictures'
// own direction): body, head, an eye on the left and what the pose adds.
void drawFigure(Surface& s, int left, int top, Pose pose, int frame, std::uint32_t body) {
    const int cx = left + kCentre;
    const int foot = top + kFootRow;
    if (pose == Pose::Down) {
        fillEllipse(s, cx, foot - 10, 36, 10, body);
        return;
    }
    const int height = pose == Pose::Squat ? 50 : 84;
    const int lift = pose == Pose::Jump ? 10 : 0;
    const int sway = pose == Pose::Walk || pose == Pose::Run ? (frame % 2 == 0 ? -4 : 4) : 0;
    fillEllipse(s, cx + sway, foot - lift - height / 2 + 8, 13, height / 2 - 8, body);
    const int headY = foot - lift - height;
    fillEllipse(s, cx, headY + 8, 11, 11, 0xFFF0D0B0u);
    fillEllipse(s, cx - 5, headY + 6, 2, 2, 0xFF000000u);
    if (pose == Pose::Slash) {
        // The blade sweeps from above to the front (left) over the frames.
        const double angle = 3.14159 * (0.5 + frame * 0.25);
        for (int r = 10; r < 52; ++r) {
            const int bx = cx + static_cast<int>(-std::sin(angle) * r);
            const int by = foot - 50 - static_cast<int>(std::cos(angle) * r);
            fillEllipse(s, bx, by, 1, 1, 0xFF3070FFu);
        }
    }
    if (pose == Pose::Glow) {
        const int ring = 40 + frame * 2;
        for (int a = 0; a < 360; a += 3) {
            const double t = a * 3.14159 / 180.0;
            put(s, cx + static_cast<int>(std::cos(t) * ring),
                top + kCentre + static_cast<int>(std::sin(t) * ring), body);
        }
    }
}

std::unique_ptr<Surface> sheetPicture(const Sheet& sheet) {
    auto s = std::make_unique<Surface>(kCell * sheet.columns, kCell * sheet.rows);
    s->fill(0x00000000u);
    for (int frame = 0; frame < sheet.frames; ++frame) {
        const int left = frame % sheet.columns * kCell;
        const int top = frame / sheet.columns * kCell;
        drawFigure(*s, left, top, sheet.pose, frame, sheet.body);
        // The hit box (dx -1, dy 14, x -11..11, y -34..34) and the foot line.
        frameRect(*s, left + kCentre - 12, top + kCentre + 14 - 34, left + kCentre + 10,
                  top + kCentre + 14 + 34, kHitBox);
        for (int x = 0; x < kCell; ++x) {
            put(*s, left + x, top + kFootRow, kFoot);
        }
        labelFrame(*s, left, top, frame, kCell);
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
