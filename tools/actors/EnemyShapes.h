#pragma once

// The enemies drawn as simple shapes, one cell at a time, facing left (the
// pictures' own direction) and standing on the foot row their foot boxes
// put on the floor.

#include "tools/common/CellPainter.h"

namespace enemy_content {

enum class Look { Normal, Hurt, Attack };

struct Palette {
    std::uint32_t body;
    std::uint32_t shade;
    std::uint32_t light;
    std::uint32_t eye;
};

void drawSlime(tools::CellPainter& p, Look look, int frame, int frames, int footRow);
void drawSnake(tools::CellPainter& p, const Palette& c, Look look, int frame, int frames,
               int footRow);
void drawCentipede(tools::CellPainter& p, Look look, int frame, int frames, int footRow);
void drawBee(tools::CellPainter& p, Look look, int frame, int frames);
void drawMudMan(tools::CellPainter& p, const Palette& c, Look look, int footRow);
void drawWave(tools::CellPainter& p, int frame);

} // namespace enemy_content
