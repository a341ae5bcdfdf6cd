/*
 * Turns a Figure's few joints into a painted swordswoman and her sword trail. Torso points are
 * found upright by up(), then moved to their final place by lifted(), which adds bob and roll;
 * feet and hands get the roll alone. The limb and sword helpers build on these points, and
 * drawFigure calls them from the far side to the near side, so the order of calls decides what
 * covers what. Each point must be turned exactly once.
 */
#include "tools/actors/KayaFigure.h"

#include <cmath>

namespace kaya_content {

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr std::uint32_t kKimonoShade = 0xFFB85A78u;
constexpr std::uint32_t kCollar = 0xFFFFF6F0u;
// With the kimono, the colour the smoke test looks for on the map.
constexpr std::uint32_t kHakama = 0xFFA8203Au;
constexpr std::uint32_t kHakamaShade = 0xFF7C1830u;
constexpr std::uint32_t kSash = 0xFFF0D070u;
constexpr std::uint32_t kSkin = 0xFFF8D8BEu;
constexpr std::uint32_t kHair = 0xFF262A40u;
constexpr std::uint32_t kRibbon = 0xFFE02030u;
constexpr std::uint32_t kShoe = 0xFF3A2A2Au;
constexpr std::uint32_t kBlade = 0xFFE8F0FFu;
constexpr std::uint32_t kBladeEdge = 0xFF98A8C8u;
constexpr std::uint32_t kGuard = 0xFFC8A040u;
constexpr std::uint32_t kGrip = 0xFF402830u;
constexpr std::uint32_t kEye = 0xFF201830u;

constexpr double kTorso = 22.0;
constexpr double kNeck = 10.0;

// Rotates about the pivot; with y growing downward a positive roll is clockwise on screen, tipping
// her backward. At 90 degrees, (64, 88) about (64, 110) lands on (86, 110). No roll returns the
// point unchanged.
Point turn(const Figure& f, Point q) {
    if (f.roll == 0.0) {
        return q;
    }
    const double r = f.roll * kPi / 180.0;
    const double dx = q.x - f.pivot.x;
    const double dy = q.y - f.pivot.y;
    return {f.pivot.x + dx * std::cos(r) - dy * std::sin(r),
            f.pivot.y + dx * std::sin(r) + dy * std::cos(r)};
}

// Bob is applied before the roll, so it lifts along the figure's own upright, not the screen's.
Point lifted(const Figure& f, Point q) {
    return turn(f, {q.x, q.y - f.bob});
}

// The knee between hip and ankle, pushed toward the front.
Point knee(Point hip, Point foot, double bend) {
    return {(hip.x + foot.x) / 2.0 - bend, (hip.y + foot.y) / 2.0};
}

// Sits 3 below and 1 behind the midpoint, so that the arm sags slightly at any reach.
Point elbow(Point shoulder, Point hand) {
    return {(shoulder.x + hand.x) / 2.0 + 1.0, (shoulder.y + hand.y) / 2.0 + 3.0};
}

// Walks along the leaning torso: from (64, 88), a lean of 30 and a length of 22 give about (53,
// 69). The result is not yet bobbed or rolled, so callers still pass it through lifted.
Point up(const Figure& f, Point from, double length) {
    const double r = f.lean * kPi / 180.0;
    return {from.x - std::sin(r) * length, from.y - std::cos(r) * length};
}

// Takes hip and foot unturned. The ankle skips bob, which keeps the feet planted while hip and
// knee rise and fall.
void leg(CellPainter& p, const Figure& f, Point hip, Point foot, double bend, std::uint32_t cloth) {
    const Point k = lifted(f, knee(hip, foot, bend));
    const Point h = lifted(f, hip);
    const Point a = turn(f, foot);
    p.path({h, k, a}, 10.0, cloth);
    p.ellipse({a.x - 2.5, a.y - 1.5}, 4.5, 2.5, kShoe);
}

// Expects points that are already turned; turning them here would apply the roll twice.
void arm(CellPainter& p, Point shoulder, Point hand, std::uint32_t sleeve) {
    const Point e = elbow(shoulder, hand);
    p.path({shoulder, e}, 7.0, sleeve);
    p.path({e, hand}, 5.0, sleeve);
    p.ellipse(hand, 2.6, 2.6, kSkin);
}

void sword(CellPainter& p, Point hand, double degrees) {
    const Point tip = tools::along(hand, degrees, 32.0);
    const Point pommel = tools::along(hand, degrees, -8.0);
    p.line(pommel, hand, 3.0, kGrip);
    p.line(hand, tip, 3.0, kBladeEdge);
    // Runs from 2 to 30 along a 32-pixel blade and is thinner, so the darker edge colour stays
    // visible around it.
    p.line(tools::along(hand, degrees, 2.0), tools::along(hand, degrees, 30.0), 1.4, kBlade);
    const Point g0 = tools::along(tools::along(hand, degrees, 1.5), degrees + 90.0, 4.0);
    const Point g1 = tools::along(tools::along(hand, degrees, 1.5), degrees - 90.0, 4.0);
    p.line(g0, g1, 2.0, kGuard);
}

void head(CellPainter& p, const Figure& f, Point neck) {
    const Point c = up(f, neck, kNeck);
    const Point hc = lifted(f, c);
    // The tail, from the back of the head, tied with a ribbon.
    const Point root = lifted(f, {c.x + 6.0, c.y - 3.0});
    const Point mid = tools::along(root, f.hair + f.roll, 11.0);
    const Point end = tools::along(mid, f.hair + f.roll + 15.0, 11.0);
    p.line(root, mid, 6.0, kHair);
    p.line(mid, end, 4.0, kHair);
    p.ellipse(hc, 7.5, 8.0, kSkin);
    // Hair over the crown and the back of the head, bangs over the brow.
    p.ellipse(lifted(f, {c.x + 3.0, c.y - 4.5}), 7.5, 5.0, kHair);
    p.ellipse(lifted(f, {c.x + 5.0, c.y + 1.0}), 4.0, 6.5, kHair);
    p.ellipse(lifted(f, {c.x - 4.0, c.y - 4.5}), 4.0, 2.5, kHair);
    p.ellipse(root, 2.5, 2.5, kRibbon);
    const Point eye = lifted(f, {c.x - 4.0, c.y + 0.5});
    if (f.eyesShut) {
        p.line({eye.x - 1.5, eye.y}, {eye.x + 1.5, eye.y}, 1.2, kEye);
    } else {
        p.ellipse(eye, 1.3, 1.9, kEye);
    }
}

} // namespace

Point shoulderOf(const Figure& f) {
    // The same point that drawFigure uses for the near arm, so the trail and the arm share one
    // centre.
    return lifted(f, up(f, f.hip, kTorso));
}

void drawFigure(CellPainter& p, const Figure& f) {
    const Point shoulder = up(f, f.hip, kTorso);
    const Point s = lifted(f, shoulder);
    const Point backShoulder{s.x + 2.0, s.y + 1.0};
    // Bob does not move the hands: the shoulders shift while the hands stay where the pose put
    // them.
    const Point frontHand = turn(f, f.frontHand);
    const Point backHand = turn(f, f.backHand);

    // Far side first: the back arm and leg in the shaded colours.
    arm(p, backShoulder, backHand, kKimonoShade);
    if (f.swordInBackHand) {
        // The hand point is already turned but the blade angle is not, so the roll is added here.
        // The hand is painted again afterwards to close over the grip.
        sword(p, backHand, f.sword + f.roll);
        p.ellipse(backHand, 2.6, 2.6, kSkin);
    }
    leg(p, f, f.hip, f.backFoot, f.backKnee, kHakamaShade);
    // The hakama's seat, wide at the waist.
    const Point waist = up(f, f.hip, 4.0);
    p.polygon({lifted(f, {waist.x - 8, waist.y}), lifted(f, {waist.x + 8, waist.y}),
               lifted(f, {f.hip.x + 10, f.hip.y + 9}), lifted(f, {f.hip.x - 10, f.hip.y + 9})},
              kHakama);
    leg(p, f, f.hip, f.frontFoot, f.frontKnee, kHakama);
    // The kimono: shoulders to the sash, a white collar, the sash.
    const Point chest = up(f, f.hip, 16.0);
    p.polygon({lifted(f, {shoulder.x - 8, shoulder.y}), lifted(f, {shoulder.x + 8, shoulder.y}),
               lifted(f, {waist.x + 8, waist.y}), lifted(f, {waist.x - 8, waist.y})},
              kKimono);
    p.ellipse(s, 8.5, 3.5, kKimono);
    p.polygon({lifted(f, {shoulder.x - 4, shoulder.y - 1}),
               lifted(f, {shoulder.x + 1, shoulder.y - 1}), lifted(f, chest)},
              kCollar);
    p.line(lifted(f, {waist.x - 8, waist.y - 1}), lifted(f, {waist.x + 8, waist.y - 1}), 4.0,
           kSash);
    head(p, f, shoulder);
    if (!f.swordInBackHand) {
        // Before the near arm, whose hand then covers the grip.
        sword(p, frontHand, f.sword + f.roll);
    }
    arm(p, s, frontHand, kKimono);
}

void drawStroke(CellPainter& p, const Figure& f, double fromDeg, double toDeg, std::uint32_t rgb,
                std::int32_t alpha, double squash, double reach) {
    // The angles are used as given: unlike the sword's, they do not have the roll added, though
    // the centre follows it.
    p.sweep(shoulderOf(f), 14.0, reach, fromDeg, toDeg, rgb, alpha, squash, true);
}

} // namespace kaya_content
