/*
 * Paints one animation cell per call from ellipses, lines and polygons whose positions are
 * computed from the look and, for the moving figures, the frame number. Nothing is kept between
 * calls, so the same arguments give the same geometry. Shapes are laid from far to near, with the
 * outline requested last, once the silhouette is complete; only drawWave works pixel by pixel and
 * has no outline. Idle motion divides by the frame count so that it loops, while the snake's and
 * centipede's attacks divide by the count less one so that the last cell reaches the end of the
 * move.
 */
#include "tools/actors/EnemyShapes.h"

#include <algorithm>
#include <cmath>

namespace enemy_content {

namespace {

using tools::CellPainter;
using tools::Point;

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kOutline = 0xFF181018u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kPupil = 0xFF101010u;
constexpr std::uint32_t kHurtFlash = 0xFFFFD0D0u;

// A sine over the whole animation: with 4 frames, frame 1 gives 1 and frame 3 gives -1. Frame 4
// would match frame 0, so the loop closes without a repeated cell. The max keeps a frame count of
// 0 from dividing by zero.
double wave(int frame, int frames, double turns = 1.0) {
    return std::sin(2.0 * kPi * turns * frame / std::max(1, frames));
}

// An eye looking left, or a shut "x" when hurt.
void eye(CellPainter& p, Point c, double r, bool hurt, std::uint32_t iris = kPupil) {
    if (hurt) {
        p.line({c.x - r, c.y - r}, {c.x + r, c.y + r}, 1.5, kPupil);
        p.line({c.x - r, c.y + r}, {c.x + r, c.y - r}, 1.5, kPupil);
        return;
    }
    p.ellipse(c, r, r * 1.2, kWhite);
    p.ellipse({c.x - r * 0.4, c.y}, r * 0.55, r * 0.7, iris);
}

} // namespace

void drawSlime(CellPainter& p, Look look, int frame, int frames, int footRow) {
    p.clipBelow(footRow);
    // Width follows the inverse root of the height factor, so a flatter body is also a wider one:
    // hurt at 0.7 gives rx about 25.1 and ry 11.2 before any attack offsets.
    const double squash = look == Look::Hurt ? 0.7 : 1.0 + 0.12 * wave(frame, frames);
    const double rx = 21.0 / std::sqrt(squash) + (look == Look::Attack ? 4.0 : 0.0);
    const double ry = 16.0 * squash - (look == Look::Attack ? 3.0 : 0.0);
    const double cx = 32.0 - (look == Look::Attack ? 5.0 + 3.0 * frame : 0.0);
    // The lower edge comes out at footRow + 2 for any ry, so squashing never lifts the slime off
    // the floor.
    const Point c{cx, footRow - ry + 2.0};
    const std::uint32_t body = look == Look::Hurt ? 0xFF90E0A0u : 0xFF38B858u;
    p.ellipse(c, rx, ry, body);
    p.ellipse({c.x + 3.0, c.y + ry * 0.45}, rx * 0.85, ry * 0.45, 0xFF2A9046u);
    p.ellipse({c.x - rx * 0.45, c.y - ry * 0.5}, rx * 0.22, ry * 0.18, 0xFFC8FFD8u);
    eye(p, {c.x - rx * 0.45, c.y - ry * 0.05}, 3.2, look == Look::Hurt);
    eye(p, {c.x - rx * 0.05, c.y - ry * 0.05}, 3.2, look == Look::Hurt);
    p.outline(kOutline);
}

void drawSnake(CellPainter& p, const Palette& c, Look look, int frame, int frames, int footRow) {
    p.clipBelow(footRow);
    const double ground = footRow - 6.0;
    // The strike: drawn back for the first cells, lunging, then back home.
    double reach = 0.0;
    double rise = 0.0;
    if (look == Look::Attack) {
        // Runs from 0 on the first cell to exactly 1 on the last; the max covers a one-cell
        // attack, which stays at 0.
        const double t = static_cast<double>(frame) / std::max(1, frames - 1);
        // Positive reach moves the head left. It goes 0 to -10, on to 30 at t = 0.65, and back to
        // 0. Five cells give t = 0, 0.25, 0.5, 0.75, 1 and a reach of about 0, -7.1, 10, 21.4, 0.
        // The pieces meet at their limits, so changing one end value means changing its neighbour.
        reach = t < 0.35   ? -10.0 * t / 0.35
                : t < 0.65 ? -10.0 + 40.0 * (t - 0.35) / 0.3
                           : 30.0 * (1.0 - (t - 0.65) / 0.35);
        // The head climbs while drawing back and is down again at t = 0.65, just when the reach
        // peaks, so the strike comes from above.
        rise = t < 0.35 ? 10.0 * t / 0.35 : 10.0 * std::max(0.0, 1.0 - (t - 0.35) / 0.3);
    }
    const double phase = 2.0 * kPi * frame / std::max(1, frames);
    // Tail to neck along a travelling wave.
    Point prev{118.0, ground};
    // Sixteen steps of 5 pixels run from x = 118 to 38, the neck's x at rest, while the stroke
    // thickens from 4.45 to 11.2.
    for (int i = 1; i <= 16; ++i) {
        const double x = 118.0 - i * 5.0;
        const double amp = look == Look::Hurt ? 6.0 : 3.0;
        const Point q{x, ground - amp * std::sin(i * 0.7 + phase)};
        p.line(prev, q, 4.0 + i * 0.45, c.body);
        prev = q;
    }
    const Point head{28.0 - reach, ground - 20.0 - rise};
    // The neck takes half of the head's reach and rise, which spreads the stretch between the last
    // body point and the head.
    const Point neck{38.0 - reach * 0.5, ground - 10.0 - rise * 0.5};
    p.path({prev, neck, head}, 10.0, c.body);
    for (int i = 2; i < 16; i += 3) {
        const double x = 118.0 - i * 5.0;
        p.ellipse({x, ground - 3.0 * std::sin(i * 0.7 + phase) - 2.0}, 2.5, 1.8, c.shade);
    }
    p.ellipse(head, 11.0, 7.0, c.body);
    p.ellipse({head.x + 1.0, head.y + 3.0}, 9.0, 3.0, c.light);
    // The reach test keeps the mouth shut while the head draws back. Attack cells that fail it go
    // on to the tongue branch, so they can still flick on even frames.
    if (look == Look::Attack && reach > 10.0) {
        // Jaws open, fangs out.
        p.polygon({{head.x - 16, head.y - 4}, {head.x - 4, head.y}, {head.x - 16, head.y + 6}},
                  0xFFB02030u);
        p.line({head.x - 12, head.y - 3}, {head.x - 12, head.y + 1}, 1.5, kWhite);
        p.line({head.x - 12, head.y + 5}, {head.x - 12, head.y + 2}, 1.5, kWhite);
    } else if (look != Look::Hurt && frame % 2 == 0) {
        p.path({{head.x - 10, head.y + 2}, {head.x - 16, head.y + 2}, {head.x - 19, head.y}}, 1.2,
               0xFFE03040u);
    }
    eye(p, {head.x - 3.0, head.y - 2.5}, 2.4, look == Look::Hurt, c.eye);
    p.outline(kOutline);
}

void drawCentipede(CellPainter& p, Look look, int frame, int frames, int footRow) {
    p.clipBelow(footRow);
    const double ground = footRow - 12.0;
    // Rearing: the front segments rise into an arc and come down again.
    double rear = 0.0;
    if (look == Look::Attack) {
        const double t = static_cast<double>(frame) / std::max(1, frames - 1);
        // Up linearly until t = 0.5, down by t = 0.8, then held at 0 so that the last part of the
        // attack is level again.
        rear = t < 0.5 ? t / 0.5 : std::max(0.0, 1.0 - (t - 0.5) / 0.3);
    }
    const double phase = 2.0 * kPi * frame / std::max(1, frames);
    Point seg[10];
    for (int i = 0; i < 10; ++i) {
        // k falls from 1 at segment 0 to 0 at segment 5 and stays there, so the rear half remains
        // on the ground. Squaring it bends the lift into an arc: at full rear, segments 0 to 4
        // rise 55, 35.2, 19.8, 8.8 and 2.2 pixels.
        const double k = std::max(0.0, (5.0 - i) / 5.0);
        const double lift = rear * 55.0 * k * k;
        seg[i] = {30.0 + i * 9.5 + rear * 8.0 * k, ground - lift - 1.5 * std::sin(i * 0.9 + phase)};
    }
    // All legs go down before any shell, so the shells hide where they join. Both loops run from
    // tail to head, which leaves each front segment overlapping the one behind it.
    for (int i = 9; i >= 0; --i) {
        for (const double side : {-1.0, 1.0}) {
            // The two sides are half a turn apart, so one leg of a pair swings forward as the
            // other swings back.
            const double swing = 3.0 * std::sin(i * 1.3 + phase + (side > 0 ? kPi : 0.0));
            // Feet stop at the row above footRow when the body wave dips, but rise with a segment
            // that is lifted.
            const Point foot{seg[i].x + swing + side * 2.0,
                             std::min<double>(footRow - 1, seg[i].y + 11.0)};
            p.line(seg[i], foot, 2.0, 0xFFE0B040u);
        }
    }
    for (int i = 9; i >= 0; --i) {
        const std::uint32_t shell = look == Look::Hurt ? 0xFFE08070u
                                    : i % 2            ? 0xFF6A2A18u
                                                       : 0xFF8C3C20u;
        p.ellipse(seg[i], 8.0, 7.0, shell);
        p.ellipse({seg[i].x, seg[i].y - 3.0}, 5.0, 2.0, 0xFFB86A40u);
    }
    const Point head{seg[0].x - 9.0, seg[0].y - 1.0};
    p.ellipse(head, 9.0, 8.0, look == Look::Hurt ? 0xFFE08070u : 0xFF4A1E12u);
    const double open = look == Look::Attack ? 4.0 + 4.0 * rear : 2.0;
    p.path({{head.x - 5, head.y + 3}, {head.x - 13, head.y + 3 - open}, {head.x - 15, head.y + 6}},
           2.0, 0xFFF0D080u);
    p.path({{head.x - 5, head.y + 5}, {head.x - 13, head.y + 7 + open}, {head.x - 15, head.y + 4}},
           2.0, 0xFFF0D080u);
    p.path({{head.x - 2, head.y - 6}, {head.x - 8, head.y - 16}, {head.x - 14, head.y - 18}}, 1.5,
           0xFFE0B040u);
    p.path({{head.x + 2, head.y - 7}, {head.x + 2, head.y - 18}, {head.x - 3, head.y - 22}}, 1.5,
           0xFFE0B040u);
    eye(p, {head.x - 3.0, head.y - 2.0}, 2.2, look == Look::Hurt, 0xFFE02020u);
    p.outline(kOutline);
}

void drawBee(CellPainter& p, Look look, int frame, int frames) {
    // The sting tilts the whole bee, tail up, toward its prey.
    const double tilt = look == Look::Attack ? -35.0 * std::abs(wave(frame, frames)) : 0.0;
    const double r = tilt * kPi / 180.0;
    // Turns a point about the cell's centre (16, 16). With y growing downward, a negative angle
    // raises the tail on the right and lowers the head. Ellipse radii are not turned, only their
    // centres.
    const auto at = [&](double x, double y) {
        const double dx = x - 16.0;
        const double dy = y - 16.0;
        return Point{16.0 + dx * std::cos(r) - dy * std::sin(r),
                     16.0 + dx * std::sin(r) + dy * std::cos(r)};
    };
    const bool up = frame % 2 == 0;
    // The wings come before the body so that it covers their roots; even frames hold them higher
    // and fuller, odd ones lower and flatter.
    p.ellipse(at(15, up ? 7 : 10), 5.0, up ? 5.0 : 3.0, 0xC0F0F8FFu);
    p.ellipse(at(20, up ? 8 : 11), 4.0, up ? 4.0 : 2.5, 0xC0E0F0FFu);
    const std::uint32_t body = look == Look::Hurt ? 0xFFFFB0A0u : 0xFFF8C820u;
    p.ellipse(at(18, 17), 8.0, 5.5, body);
    p.line(at(16, 12), at(16, 22), 2.0, 0xFF302010u);
    p.line(at(21, 12.5), at(21, 21.5), 2.0, 0xFF302010u);
    p.line(at(25, 18), at(29, 20), 1.5, 0xFF302010u);
    p.ellipse(at(8, 16), 4.5, 4.0, 0xFF403020u);
    const Point e = at(6.5, 15);
    if (look == Look::Hurt) {
        p.line({e.x - 1.5, e.y - 1.5}, {e.x + 1.5, e.y + 1.5}, 1.0, kWhite);
    } else {
        p.ellipse(e, 1.5, 1.5, 0xFFFF4040u);
    }
    p.outline(kOutline);
}

void drawMudMan(CellPainter& p, const Palette& c, Look look, int footRow) {
    p.clipBelow(footRow);
    // Positive leans back to the right, negative forward. The body moves by 1, the shoulders by
    // 1.3 and the head by 1.6 times this, so the figure tips from its base: when hurt they shift
    // 10, 13 and 16 pixels.
    const double lean = look == Look::Hurt ? 10.0 : look == Look::Attack ? -6.0 : 0.0;
    const Point body{128.0 + lean, footRow - 48.0};
    const Point head{118.0 + lean * 1.6, footRow - 112.0};
    const Point frontShoulder{96.0 + lean * 1.3, footRow - 86.0};
    const Point backShoulder{160.0 + lean * 1.3, footRow - 84.0};
    // The far arm, then the mound of the body, then the near arm.
    const Point backFist{172.0 + lean, footRow - 26.0};
    p.path({backShoulder, {178.0 + lean, footRow - 58.0}, backFist}, 22.0, c.shade);
    p.ellipse(backFist, 15.0, 13.0, c.shade);
    p.ellipse(body, 60.0, 56.0, c.body);
    p.ellipse({body.x + 14.0, body.y + 20.0}, 44.0, 30.0, c.shade);
    p.ellipse(frontShoulder, 24.0, 22.0, c.body);
    p.ellipse(backShoulder, 22.0, 20.0, c.body);
    p.ellipse(head, 28.0, 25.0, c.body);
    p.ellipse({head.x - 6.0, head.y - 12.0}, 12.0, 6.0, c.light);
    // Drips down the mound.
    for (int i = 0; i < 5; ++i) {
        // The remainders by 2 and 3 stagger the top and bottom ends separately, giving the five
        // drips lengths of 26, 26, 42, 18 and 34.
        const double x = body.x - 40.0 + i * 20.0;
        p.line({x, body.y - 10.0 + (i % 2) * 8.0}, {x, body.y + 16.0 + (i % 3) * 8.0}, 6.0,
               c.light);
    }
    // Glowing eyes and a gaping mouth on the front of the head.
    const bool hurt = look == Look::Hurt;
    for (const double dx : {-16.0, 2.0}) {
        const Point e{head.x + dx, head.y - 2.0};
        if (hurt) {
            p.line({e.x - 6, e.y - 3}, {e.x + 6, e.y + 3}, 3.0, kPupil);
        } else {
            p.ellipse(e, 6.0, 4.5, c.eye);
            p.ellipse(e, 2.5, 2.0, kWhite);
        }
    }
    p.ellipse({head.x - 8.0, head.y + 13.0}, look == Look::Attack ? 10.0 : 8.0,
              look == Look::Attack ? 6.0 : 3.0, 0xFF201008u);
    // The near arm: hanging, or thrown forward in a punch.
    if (look == Look::Attack) {
        // The punch ends at a fixed x, independent of lean, so changing the lean alters the arm
        // but not where the fist lands.
        const Point fist{34.0, footRow - 86.0};
        p.path({frontShoulder, {64.0, footRow - 90.0}, fist}, 24.0, c.body);
        p.ellipse(fist, 19.0, 17.0, c.body);
        p.ellipse({fist.x - 4.0, fist.y - 6.0}, 8.0, 5.0, c.light);
    } else {
        const Point fist{80.0 + lean * 2.0, footRow - 24.0};
        p.path({frontShoulder, {70.0 + lean, footRow - 56.0}, fist}, 22.0, c.body);
        p.ellipse(fist, 16.0, 14.0, c.body);
    }
    if (hurt) {
        // Swaps the flash colour's opaque alpha for 0x50, giving 0x50FFD0D0. It follows the face,
        // so the tint lies over the features too.
        p.ring(head, 0.0, 34.0, 0x50000000u | (kHurtFlash & 0xFFFFFFu));
    }
    p.outline(kOutline);
}

// Kaya's travelling skill wave: a bright crescent, bowed forward (left),
// over the three areas it hits with.
void drawWave(CellPainter& p, int frame) {
    const double grow = 1.0 + 0.06 * frame;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            // Dividing the distances by grow enlarges both circles about fixed centres 20 pixels
            // apart. Their left edges each move 2.64 pixels further left per frame, so the
            // crescent keeps its 20-pixel thickness there. The 0.5 samples pixel centres.
            const double ox = (x + 0.5 - 86.0) / grow;
            const double oy = (y + 0.5 - 70.0) / grow;
            const double ix = (x + 0.5 - 106.0) / grow;
            const double outer = std::sqrt(ox * ox + oy * oy);
            const double inner = std::sqrt(ix * ix + oy * oy);
            if (outer > 44.0 || inner < 44.0) {
                continue;
            }
            // 0 on the inner edge and 1 from 16 scaled units outward, so alpha runs from 120 to
            // 255 and still fits its byte. Past 0.6, or 9.6 units, the blue turns white.
            const double depth = std::min(1.0, (inner - 44.0) / 16.0);
            const auto a = static_cast<std::uint32_t>(120 + 135 * depth);
            const std::uint32_t rgb = depth > 0.6 ? 0xFFFFFFu : 0x80D8FFu;
            p.dot(x, y, a << 24 | rgb);
        }
    }
}

} // namespace enemy_content
