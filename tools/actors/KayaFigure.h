#pragma once

// Kaya as a few jointed strokes: a shrine swordswoman in a pink kimono and
// crimson hakama, black hair in a tail with a red ribbon, a straight sword.
// Cells are 128 x 128, she faces left and stands on row 114 (50 below the
// centre), so her feet end on row 113.

#include "tools/common/CellPainter.h"

namespace kaya_content {

using tools::CellPainter;
using tools::Point;

// The kimono's main colour; the smoke test looks for it (and the hakama's) on
// the map.
constexpr std::uint32_t kKimono = 0xFFE07090u;
constexpr std::int32_t kFootRow = 114;

struct Figure {
    Point hip{64, 88};
    double lean = 0.0;        // torso tilt in degrees, + toward the front (left)
    Point frontFoot{56, 113}; // ankles
    Point backFoot{72, 113};
    double frontKnee = 3.0; // how far each knee bends toward the front
    double backKnee = 2.0;
    Point frontHand{52, 80}; // hands; the front one holds the sword
    Point backHand{58, 84};
    double sword = 50.0; // blade direction (see tools::direction)
    bool swordInBackHand = false;
    double hair = 200.0; // the tail's direction
    bool eyesShut = false;
    double roll = 0.0; // the whole figure turned about `pivot`
    Point pivot{64, 110};
    double bob = 0.0; // everything above the feet lifted by this
};

void drawFigure(CellPainter& p, const Figure& f);

// The sword's trail: the band the blade swept this cell, from `fromDeg` to
// `toDeg` around the shoulder of `f` (squashed for flat cuts), behind her.
void drawStroke(CellPainter& p, const Figure& f, double fromDeg, double toDeg, std::uint32_t rgb,
                std::int32_t alpha, double squash = 1.0, double reach = 50.0);

// The shoulder the arms and the trail turn about.
Point shoulderOf(const Figure& f);

} // namespace kaya_content
