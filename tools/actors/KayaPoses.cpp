/*
 * Draws single animation cells of one sword-carrying figure. drawMotion sets the painter's floor
 * and hands the motion to a pose function, which fills in a Figure of joints and angles and then
 * draws it through finish or cut. finish paints the figure and its outline, while cut does the
 * same and then adds the swept trail. Glows and trails come last because they are laid around a
 * figure that is already there. The functions here keep no state of their own, so a cell follows
 * from its arguments and the painter alone.
 */
#include "tools/actors/KayaPoses.h"

#include <cmath>

namespace kaya_content {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kOutline = 0xFF1C1424u;
constexpr std::uint32_t kSteel = 0xFFF0F8FFu;  // a plain cut's trail
constexpr std::uint32_t kSkill = 0xFF70D0FFu;  // skill N's charged trail
constexpr std::uint32_t kSkyCut = 0xFF90FFE0u; // skill JN's trail
constexpr std::uint32_t kGold = 0xFFFFE080u;
constexpr std::uint32_t kSoul = 0xFFC080FFu;

// Runs through `turns` sine cycles over `frames` cells, so with whole turns the last cell leads
// smoothly back to cell 0. With 8 frames, frame 2 gives 1 and frame 6 gives -1. `frames` must not
// be 0, as it divides.
double wave(int frame, int frames, double turns = 1.0) {
    return std::sin(2.0 * kPi * turns * frame / frames);
}

// The fighting stance: feet apart, the sword in both hands at `angle`
// from the shoulder, the arms stretched toward it.
Figure stance(double angle, double lean = 8.0, double reach = 14.0) {
    Figure f;
    f.hip = {64, 89};
    f.lean = lean;
    f.frontFoot = {50, 113};
    f.backFoot = {77, 113};
    f.frontKnee = 4.0;
    f.backKnee = -1.0;
    // Hip and lean are set before the shoulder is asked for, because the hands are measured from
    // it. The back hand lies 4 units back on the same line: with a reach of 14 it sits 10 from the
    // shoulder.
    const Point s = shoulderOf(f);
    f.frontHand = tools::along(s, angle, reach);
    f.backHand = tools::along(f.frontHand, angle, -4.0);
    f.sword = angle;
    f.hair = 195.0 + lean;
    return f;
}

// Starts from stance, then lifts the hip from 89 to 84 and draws up the feet. The hands have to be
// placed a second time, since stance measured them from the standing pose's shoulder.
Figure airborne(double angle, double reach = 14.0) {
    Figure f = stance(angle, 4.0, reach);
    f.hip = {64, 84};
    f.frontFoot = {57, 104};
    f.backFoot = {74, 108};
    f.frontKnee = 6.0;
    f.backKnee = 4.0;
    const Point s = shoulderOf(f);
    f.frontHand = tools::along(s, angle, reach);
    f.backHand = tools::along(f.frontHand, angle, -4.0);
    f.hair = 160.0;
    return f;
}

// The outline fills only fully transparent pixels beside opaque ones, so it has to come before any
// trail or glow, which would otherwise occupy pixels the dark edge needs.
void finish(CellPainter& p, const Figure& f) {
    drawFigure(p, f);
    p.outline(kOutline);
}

// A cut: the figure at the blade's end angle, the swept band behind her.
// `tail` adds a fainter band from further back, the cut's after-image.
struct Cut {
    double from;
    double to;
    // An angle of 0 means no tail, so a tail cannot start at exactly 0 degrees.
    double tail = 0.0;
    std::int32_t tailAlpha = 140;
};

// The tail runs from c.tail to c.from and the main stroke from c.from to c.to, so the two join
// into one band. For {-35, -60, 60, 170} that is 60 to -35 at alpha 170, then -35 to -60 at 235.
void cut(CellPainter& p, const Figure& f, const Cut& c, std::uint32_t rgb, double squash = 1.0,
         double reach = 50.0) {
    finish(p, f);
    if (c.tail != 0.0) {
        drawStroke(p, f, c.tail, c.from, rgb, c.tailAlpha, squash, reach);
    }
    drawStroke(p, f, c.from, c.to, rgb, 235, squash, reach);
}

void wait(CellPainter& p, int frame, int frames) {
    Figure f;
    // The bob is set before the hands because their heights subtract it. Only the upper part of
    // the sine triggers it: in a cycle of 4 cells that is cell 1 alone.
    f.bob = wave(frame, frames) > 0.3 ? 1.0 : 0.0;
    f.hair = 200.0 + 8.0 * wave(frame, frames, 2.0);
    f.frontHand = {53, 80 - f.bob};
    f.backHand = {57, 82 - f.bob};
    f.sword = 55.0;
    finish(p, f);
}

void walk(CellPainter& p, int frame) {
    // The feet take the stride with opposite signs and so swap places: cell 0 has them at x 51 and
    // 77, cell 2 at 69 and 59. Between them, cell 1 lifts the back foot by 3 rows.
    static constexpr double kStride[3] = {-9.0, 0.0, 9.0};
    Figure f;
    const double s = kStride[frame % 3];
    f.frontFoot = {60 + s, 113};
    f.backFoot = {68 - s, frame == 1 ? 110.0 : 113.0};
    f.bob = frame == 1 ? 1.0 : 0.0;
    f.lean = 4.0;
    f.frontHand = {50, 82};
    f.backHand = {72, 84 + s / 3};
    f.sword = 20.0;
    f.hair = 190.0 + s;
    finish(p, f);
}

void dash(CellPainter& p, int frame) {
    // One foot is at row 113 in every cell while the other is lifted: the front foot is down on
    // even cells, the back foot on odd ones.
    static constexpr double kStride[4] = {-14.0, -4.0, 14.0, 4.0};
    Figure f;
    const double s = kStride[frame % 4];
    f.hip = {64, 88};
    f.lean = 24.0;
    f.frontFoot = {58 + s, frame % 2 ? 108.0 : 113.0};
    f.backFoot = {70 - s, frame % 2 ? 113.0 : 106.0};
    f.frontKnee = 7.0;
    f.frontHand = {46, 80};
    f.backHand = {80, 80};
    f.sword = 195.0;
    f.swordInBackHand = true;
    f.hair = 178.0;
    finish(p, f);
}

// Only one foot moves with the cell number, by one row a cell: the front foot up from 103 while
// rising, the back foot down from 106 while falling.
void jump(CellPainter& p, int frame, bool rising) {
    Figure f;
    f.hip = {64, 84};
    if (rising) {
        f.frontFoot = {57, 103.0 - frame};
        f.backFoot = {73, 108};
        f.frontKnee = 7.0;
        f.frontHand = {52, 66};
        f.hair = 235.0;
    } else {
        f.frontFoot = {59, 110};
        f.backFoot = {72, 106.0 + frame};
        f.frontHand = {50, 74};
        f.hair = 150.0;
    }
    f.backHand = {74, 80};
    f.sword = rising ? 80.0 : 35.0;
    finish(p, f);
}

void damage(CellPainter& p) {
    Figure f;
    f.lean = -18.0;
    f.frontFoot = {58, 113};
    f.backFoot = {76, 113};
    f.frontHand = {44, 68};
    f.backHand = {84, 70};
    f.sword = 130.0;
    f.eyesShut = true;
    f.hair = 230.0;
    finish(p, f);
}

void dead(CellPainter& p, int frame) {
    Figure f;
    f.eyesShut = true;
    // Cell 0 is a low crouch with the hip at 103; every other cell number gives the same lying
    // pose.
    if (frame == 0) {
        f.hip = {68, 103};
        f.lean = 30.0;
        f.frontFoot = {54, 113};
        f.backFoot = {80, 113};
        f.frontKnee = 9.0;
        f.frontHand = {48, 96};
        f.backHand = {58, 100};
        f.sword = -20.0;
        f.hair = 160.0;
    } else {
        // Lying on her back along the floor.
        f.roll = -90.0;
        f.pivot = {64, 104};
        f.hip = {64, 92};
        f.frontFoot = {60, 116};
        f.backFoot = {68, 116};
        f.frontHand = {50, 90};
        f.backHand = {56, 92};
        f.sword = 10.0;
        f.hair = 270.0;
    }
    finish(p, f);
}

void liberate(CellPainter& p, int frame, int frames) {
    Figure f;
    f.frontHand = {46, 62};
    f.backHand = {82, 62};
    f.sword = 95.0;
    f.hair = 250.0 + 10.0 * wave(frame, frames);
    f.bob = frame % 4 < 2 ? 1.0 : 0.0;
    // The glow grows for the first half, then pulses.
    const double grow = std::min(1.0, (frame + 1) / (frames / 2.0));
    const Point c{64, 78};
    finish(p, f);
    for (int ring = 0; ring < 3; ++ring) {
        // Adding `ring` to the frame shifts each ring's pulse by one cell. The rings are painted
        // only where the cell is still empty, so the one drawn first wins where two overlap.
        const double r = (20.0 + 14.0 * ring) * grow + 4.0 * wave(frame + ring, frames, 2.0);
        const auto alpha = static_cast<std::uint32_t>(200 - 50 * ring);
        p.ring(c, r, r + 3.0, alpha << 24 | (kGold & 0xFFFFFFu), 1.15, true);
    }
}

void squat(CellPainter& p) {
    Figure f;
    f.hip = {64, 100};
    f.lean = 20.0;
    f.frontFoot = {52, 113};
    f.backFoot = {76, 113};
    f.frontKnee = 8.0;
    f.backKnee = 6.0;
    f.frontHand = {48, 94};
    f.backHand = {54, 96};
    f.sword = 15.0;
    f.hair = 175.0;
    finish(p, f);
}

void soak(CellPainter& p) {
    Figure f;
    f.lean = 6.0;
    f.frontFoot = {52, 113};
    f.backFoot = {74, 113};
    f.frontHand = {36, 76};
    f.backHand = {74, 88};
    f.sword = -120.0;
    // Moving the sword to the back hand leaves the front hand free beside the whirl's centre.
    f.swordInBackHand = true;
    f.hair = 200.0;
    finish(p, f);
    // Her open hand draws the spirits in: a violet whirl before the palm.
    p.ring({30, 76}, 0.0, 11.0, 0x90000000u | (kSoul & 0xFFFFFFu), 1.0, true);
    p.ring({30, 76}, 0.0, 5.0, 0xE0000000u | 0xFFFFFFu, 1.0, true);
}

void hit1(CellPainter& p, int frame) {
    // Each stroke starts where the one before ended (115, 45, -35, -60, -62), so the cells read as
    // one falling cut. The table is indexed by `frame` directly, which must therefore be 0 to 3.
    static constexpr Cut kCuts[4] = {
        {115, 45}, {45, -35}, {-35, -60, 60, 170}, {-60, -62, 90, 110}};
    const Cut& c = kCuts[frame];
    Figure f = stance(c.to, 10.0 + frame * 4.0);
    cut(p, f, c, kSteel);
}

void hit2(CellPainter& p, int frame) {
    static constexpr Cut kCuts[4] = {
        {-70, -20}, {-20, 70}, {70, 125, -40, 170}, {125, 128, -40, 110}};
    const Cut& c = kCuts[frame];
    Figure f = stance(c.to, 2.0 - frame * 3.0);
    // Rows grow downward, so subtracting lifts the hip by 2 in the two middle cells. The hands
    // were already placed by stance and stay where they are.
    f.hip.y -= frame == 1 || frame == 2 ? 2.0 : 0.0;
    cut(p, f, c, kSteel);
}

void hit3(CellPainter& p, int frame) {
    static constexpr Cut kCuts[4] = {
        {200, 130}, {130, 20}, {20, -25, 150, 170}, {-25, -28, 150, 110}};
    const Cut& c = kCuts[frame];
    Figure f = stance(c.to, 14.0, 16.0);
    f.frontFoot.x -= 4.0;
    // The squash of 0.45 and the reach of 56 replace the defaults of 1.0 and 50, for a flatter and
    // longer arc.
    cut(p, f, c, kSteel, 0.45, 56.0);
}

void dashSlash(CellPainter& p, int frame) {
    // In the last three cells the blade moves 15 degrees or less while the tail shortens: it spans
    // 70 degrees in cell 2, 55 in cell 3 and 38 in cell 4.
    static constexpr Cut kCuts[5] = {
        {170, 90}, {90, 0}, {0, -15, 70}, {-15, -18, 40}, {-18, -20, 20}};
    const Cut& c = kCuts[frame];
    Figure f = stance(c.to, 22.0, 16.0);
    f.frontFoot = {40, 113};
    f.backFoot = {82, 113};
    f.hair = 178.0;
    cut(p, f, c, kSteel, 0.35, 62.0);
    // Speed lines behind her while she slides.
    for (int i = 0; i < 4; ++i) {
        const double y = 70.0 + i * 11.0;
        for (int x = 84 + (frame * 7 + i * 13) % 20; x < 124; x += 1) {
            p.blend(x, static_cast<int>(y),
                    static_cast<std::uint32_t>(160 - (x - 84) * 4) << 24 | 0xFFFFFFu);
        }
    }
}

void jumpSlash1(CellPainter& p, int frame) {
    // This cut rises from -50 to 130, whereas jumpSlash2 falls from 140 to -70.
    static constexpr Cut kCuts[3] = {{-50, 20}, {20, 110}, {110, 130, 30}};
    const Cut& c = kCuts[frame];
    cut(p, airborne(c.to), c, kSteel);
}

void jumpSlash2(CellPainter& p, int frame) {
    static constexpr Cut kCuts[3] = {{140, 60}, {60, -45}, {-45, -70, 20}};
    const Cut& c = kCuts[frame];
    Figure f = airborne(c.to);
    f.lean = 12.0;
    cut(p, f, c, kSteel);
}

void skillN(CellPainter& p, int frame) {
    // Raised and drawn back over the shoulder while it charges, one great
    // falling cut that sends the wave off, then its after-image fading.
    static constexpr Cut kCuts[8] = {{-40, 60},
                                     {60, 150},
                                     {150, 40},
                                     {40, -45},
                                     {-45, -80, 140, 200},
                                     {-80, -82, 140, 150},
                                     {-82, -84, 140, 100},
                                     {-84, -85, 140, 70}};
    const Cut& c = kCuts[frame];
    Figure f = stance(c.to, frame < 2 ? -6.0 : 16.0);
    if (frame < 2) {
        f.hip.y += 4.0;
        f.frontKnee = 8.0;
    }
    cut(p, f, c, kSkill, 1.0, 54.0);
    if (frame < 2) {
        // The charge gathering along the blade.
        const Point tip = tools::along(f.frontHand, f.sword, 26.0);
        p.ring(tip, 0.0, 6.0 + frame * 3.0, 0xC0000000u | (kSkill & 0xFFFFFFu), 1.0, true);
    }
}

void skillJN(CellPainter& p, int frame) {
    // Hovering, she turns the blade round and round; the two flat cuts at
    // the end sweep wide and level.
    if (frame == 15 || frame == 16) {
        // The two strokes turn the same way, 190 over the top to 0, then 0 underneath to -180. The
        // end is written as -180 because a stroke from 0 to 180 would pass over the top instead;
        // the pose itself takes 180, which is the same direction.
        const Cut c = frame == 15 ? Cut{190, 0, 0} : Cut{0, -180, 0};
        Figure f = airborne(c.to == -180 ? 180.0 : 0.0, 16.0);
        f.sword = frame == 15 ? 0.0 : 180.0;
        cut(p, f, c, kSkyCut, 0.3, 62.0);
        return;
    }
    // Each cell turns the blade by 45 degrees, a full turn in 8 cells, with a 60 degree trail
    // behind it: cell 0 sweeps 150 to 90, cell 1 sweeps 105 to 45. The angle is left to run below
    // -180 so that the trail keeps one direction.
    const double to = 90.0 - 45.0 * frame;
    Figure f = airborne(to);
    f.lean = 6.0 * wave(frame, 8);
    f.hair = 150.0 + 20.0 * wave(frame, 6);
    cut(p, f, Cut{to + 60.0, to, 0}, kSkyCut, 1.0, 52.0);
}

} // namespace

void drawMotion(CellPainter& p, Motion motion, int frame, int frames) {
    // The floor is set before anything is drawn, so figure, outline and trail all stop above
    // kFootRow. It stays set on the painter afterwards.
    p.clipBelow(kFootRow);
    // `frame` is passed on unchecked, and the cut motions use it as a table index: 0 to 3 for the
    // three hits, 0 to 4 for DashSlash, 0 to 2 for the jump slashes and 0 to 7 for SkillN.
    switch (motion) {
    case Motion::Wait:
        return wait(p, frame, frames);
    case Motion::Walk:
        return walk(p, frame);
    case Motion::Dash:
        return dash(p, frame);
    case Motion::JumpUp:
        return jump(p, frame, true);
    case Motion::JumpDown:
        return jump(p, frame, false);
    case Motion::Damage:
        return damage(p);
    case Motion::Dead:
        return dead(p, frame);
    case Motion::Liberate:
        return liberate(p, frame, frames);
    case Motion::Squat:
        return squat(p);
    case Motion::Soak:
        return soak(p);
    case Motion::DashSlash:
        return dashSlash(p, frame);
    case Motion::Hit1:
        return hit1(p, frame);
    case Motion::Hit2:
        return hit2(p, frame);
    case Motion::Hit3:
        return hit3(p, frame);
    case Motion::JumpSlash1:
        return jumpSlash1(p, frame);
    case Motion::JumpSlash2:
        return jumpSlash2(p, frame);
    case Motion::SkillN:
        return skillN(p, frame);
    case Motion::SkillJN:
        return skillJN(p, frame);
    }
}

} // namespace kaya_content
