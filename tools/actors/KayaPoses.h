#pragma once

// Kaya's motions, one cell at a time.

#include "tools/actors/KayaFigure.h"

namespace kaya_content {

enum class Motion {
    Wait,
    Walk,
    Dash,
    JumpUp,
    JumpDown,
    Damage,
    Dead,
    Liberate,
    Squat,
    Soak,
    DashSlash,
    Hit1,
    Hit2,
    Hit3,
    JumpSlash1,
    JumpSlash2,
    SkillN,
    SkillJN,
};

// Draws cell `frame` of `frames` of the motion, outline and trail included.
void drawMotion(CellPainter& p, Motion motion, int frame, int frames);

} // namespace kaya_content
