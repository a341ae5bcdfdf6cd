/*
 * Builds the stage frame's pictures and draw lists from formulas and fixed seeds, so repeated
 * calls give the same scene. For the sprites, tiles and icons a signed distance to the shape's
 * edge becomes alpha in coverage, pack joins it with the colour, and set stores the pixel in a
 * picture that starts zeroed. Each random generator is local to one picture or list, so changing
 * one leaves the others alone, but within it the number and order of draws decide every later
 * value.
 */
#include "bench/graphics/StageScene.h"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

// Xorshift generator. A zero state would stay zero for good; the added 1 keeps even seed 0 away
// from it.
struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<std::uint32_t>(s >> 11);
    }
    // Half-open: range(0, 16) gives 0 to 15. hi must be above lo, since equal bounds would divide
    // by zero.
    int range(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo));
    }
    // 24 random bits over 2 to the 24th, so the result is at least 0 and stays below 1.
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }
};

std::uint32_t pack(int a, int r, int g, int b) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 |
           std::uint32_t(b);
}
int clampi(int v, int lo, int hi) {
    return std::clamp(v, lo, hi);
}
// Coverage from a signed distance (positive inside) with a one-pixel edge.
int coverage(double d) {
    // An edge through the pixel's centre (d = 0) gives lround(127.5) = 128; half a pixel inside
    // gives 255, half a pixel outside 0.
    return clampi(static_cast<int>(std::lround((d + 0.5) * 255.0)), 0, 255);
}

Picture blank(int w, int h) {
    return {w, h, std::vector<std::uint32_t>(std::size_t(w) * h, 0)};
}
void set(Picture& p, int x, int y, std::uint32_t argb) {
    // A pixel with zero alpha is stored as 0, dropping its colour. x and y must lie inside the
    // picture.
    p.pixels[std::size_t(y) * p.width + x] = (argb >> 24) == 0 ? 0 : argb;
}

Picture background() {
    Picture p = blank(kWidth, kHeight);
    Rng r(1);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            set(p, x, y,
                pack(255, (x * 255 / kWidth + r.range(0, 16)) & 255, (y * 255 / kHeight) & 255,
                     (128 + r.range(0, 32)) & 255));
    return p;
}

Picture spriteSheet() {
    Picture p = blank(512, 512);
    Rng r(3);
    for (int sy = 0; sy < 8; ++sy)
        for (int sx = 0; sx < 8; ++sx) {
            const int cr = r.range(40, 256), cg = r.range(40, 256), cb = r.range(40, 256);
            // The radius lies between 24.5 and 26.5, so the disc and its soft edge stay inside the
            // 64-pixel cell.
            const double rad = 25.5 + (r.unit() - 0.5) * 2;
            for (int y = 0; y < kSprite; ++y)
                for (int x = 0; x < kSprite; ++x) {
                    const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
                    const int a = coverage(rad - std::hypot(dx, dy));
                    // A highlight centred 8 pixels up and left of the middle, fading to nothing 40
                    // pixels away.
                    const double l = std::max(0.0, 1.0 - std::hypot(dx + 8, dy + 8) / 40);
                    const int lift = static_cast<int>(l * 80);
                    set(p, sx * kSprite + x, sy * kSprite + y,
                        pack(a, clampi(cr + lift, 0, 255), clampi(cg + lift, 0, 255),
                             clampi(cb + lift, 0, 255)));
                }
        }
    return p;
}

double tileDistance(int kind, int x, int y, double phase) {
    const double px = x + 0.5, py = y + 0.5;
    switch (kind) {
    case 0:
        return py - (16 + 3 * std::sin(px / 5 + phase));
    case 1:
        // A radius of 12.77 covers about 512 of the tile's 1024 pixels, half of it.
        return 12.77 - std::hypot(px - 16, py - 16);
    case 2:
        return (px - py) / 1.4142;
    case 3:
        return phase > 3.14 ? px - 16 : 16 - px;
    default:
        // Squares of 8 pixels; plus or minus 0.5 lands exactly on coverage 255 or 0, so this kind
        // has hard edges.
        return (((x / 8) ^ (y / 8)) & 1) ? 0.5 : -0.5;
    }
}

Picture tileSheet() {
    Picture p = blank(256, 256);
    Rng r(4);
    for (int ty = 0; ty < 8; ++ty)
        for (int tx = 0; tx < 8; ++tx) {
            const int kind = (ty * 8 + tx) % 5;
            const int cr = r.range(30, 220), cg = r.range(30, 220), cb = r.range(30, 220);
            const double phase = r.unit() * 6.28;
            for (int y = 0; y < kTile; ++y)
                for (int x = 0; x < kTile; ++x) {
                    const int n = (x * 7 + y * 13) & 15;
                    set(p, tx * kTile + x, ty * kTile + y,
                        pack(coverage(tileDistance(kind, x, y, phase)), clampi(cr + n, 0, 255),
                             clampi(cg + n, 0, 255), cb));
                }
        }
    return p;
}

void glows(Picture& premultiplied, Picture& straight) {
    premultiplied = blank(kSprite, kSprite);
    straight = blank(kSprite, kSprite);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) {
            const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32) / 32;
            double f = std::max(0.0, 1 - d);
            f = f * f;
            const int a = static_cast<int>(std::lround(f * 255));
            // Scales a channel by the falloff, rounded to nearest: c = 160 with a = 128 gives
            // 20607 / 255 = 80.
            auto m = [a](int c) { return (c * a + 127) / 255; };
            set(straight, x, y, pack(a, 255, 160, 60));
            premultiplied.pixels[std::size_t(y) * kSprite + x] = pack(255, m(255), m(160), m(60));
        }
}

Picture hudSheet() {
    Picture p = blank(8 * kHud, kHud);
    for (int i = 0; i < 8; ++i)
        for (int y = 0; y < kHud; ++y)
            for (int x = 0; x < kHud; ++x) {
                // Distance beyond a 12-pixel core square; with the radius of 6 below, the rounded
                // icon reaches the edges of its 24-pixel cell.
                const double dx = std::max(0.0, std::fabs(x + 0.5 - 12) - 6);
                const double dy = std::max(0.0, std::fabs(y + 0.5 - 12) - 6);
                set(p, i * kHud + x, y,
                    pack(coverage(6 - std::hypot(dx, dy)), 200, 200 - i * 20, 40 + i * 25));
            }
    return p;
}

std::vector<Placed> scattered(int n, std::uint64_t seed) {
    Rng r(seed);
    std::vector<Placed> v;
    for (int i = 0; i < n; ++i) {
        // Braces evaluate left to right, so x is drawn before y and y before the index. Pictures
        // may hang over the frame's edges, but at least 32 pixels stay inside.
        Placed p{r.range(-32, kWidth - 32), r.range(-32, kHeight - 32), r.range(0, 64)};
        // The reference list draws further values per sprite; keep the sequence.
        r.unit();
        r.unit();
        r.unit();
        r.range(128, 256);
        r.range(128, 256);
        r.range(128, 256);
        v.push_back(p);
    }
    return v;
}

} // namespace

StageScene makeStageScene() {
    StageScene s;
    s.background = background();
    s.tiles = tileSheet();
    s.sprites = spriteSheet();
    glows(s.glow, s.glowAlpha);
    s.hud = hudSheet();
    Rng r(7);
    for (int layer = 0; layer < 4; ++layer) {
        // Layer 3 is shifted 15 pixels left and 9 up, so the layers' tile edges do not coincide.
        const int ox = (layer * 5) % kTile, oy = (layer * 3) % kTile;
        for (int ty = 0; ty < 19; ++ty)
            for (int tx = 0; tx < 25; ++tx)
                s.tileDraws.push_back({tx * kTile - ox, ty * kTile - oy, r.range(0, 64)});
    }
    s.spriteDraws = scattered(60, 11);
    s.glowDraws = scattered(20, 12);
    for (int i = 0; i < 30; ++i)
        s.hudDraws.push_back({8 + (i % 15) * 28, 8 + (i / 15) * 28, i % 8});
    return s;
}

} // namespace bench
