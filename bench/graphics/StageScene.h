#pragma once

// A typical stage frame as a draw list, with its pictures: an opaque 800x600
// background, four layers of 25 x 19 tiles of 32x32 (about half transparent),
// 60 alpha sprites of 64x64, 20 additive 64x64 glows and 30 HUD icons of
// 24x24. The same list and pictures as the team's reference measurements, so
// the figures compare.
#include <cstdint>
#include <vector>

namespace bench {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTile = 32;
constexpr int kSprite = 64;
constexpr int kHud = 24;

// Straight (not premultiplied) 0xAARRGGBB pixels, row-major, no padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct Placed {
    int x;
    int y;
    int index; // cell in its sheet
};

struct StageScene {
    Picture background;
    Picture tiles;     // 8x8 cells of 32x32
    Picture sprites;   // 8x8 cells of 64x64
    Picture glow;      // 64x64, rgb already scaled by the falloff, opaque alpha
    Picture glowAlpha; // the same glow with straight rgb and the falloff as alpha
    Picture hud;       // 8 cells of 24x24 in one row
    std::vector<Placed> tileDraws;
    std::vector<Placed> spriteDraws;
    std::vector<Placed> glowDraws;
    std::vector<Placed> hudDraws;
};

StageScene makeStageScene();

} // namespace bench
