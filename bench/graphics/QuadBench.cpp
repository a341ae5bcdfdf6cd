// Stretched quads through the rasteriser's non-1:1 paths: the full-screen
// fade (a 1x1 black texture over the whole back buffer, alpha from the
// vertex colour) and a sprite drawn at twice its size, both linear.
#include "platform/graphics/Rasterizer.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

using namespace platform::gfx;

Quad rectQuad(float l, float t, float r, float b, std::uint32_t colour) {
    Quad q;
    for (int i = 0; i < 4; ++i) {
        q[i].x = (i & 1) ? r : l;
        q[i].y = (i >> 1) ? b : t;
        q[i].u = float(i & 1);
        q[i].v = float(i >> 1);
        q[i].colour = colour;
    }
    return q;
}

void BM_FullScreenFade(benchmark::State& state) {
    Surface target(800, 600);
    target.fill(0xFF406080u);
    Surface black(1, 1);
    black.fill(0xFF000000u);
    const Quad q = rectQuad(0, 0, 800, 600, 0x80FFFFFFu);
    for (auto _ : state) {
        rasterizeQuad(target, &black, q, BlendPreset::AlphaLinear);
        benchmark::DoNotOptimize(target.pixel(400, 300));
    }
}
BENCHMARK(BM_FullScreenFade)->Unit(benchmark::kMillisecond);

// A 64x64 sprite with soft edges, drawn 128x128 at a fractional position.
void BM_ScaledSprite2x(benchmark::State& state) {
    Surface target(800, 600);
    target.fill(0xFF406080u);
    Surface sprite(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            const std::uint32_t a = d < 900 ? 255u : d < 1024 ? 128u : 0u;
            sprite.setPixel(x, y, a << 24 | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 4) << 8);
        }
    }
    const Quad q = rectQuad(300.5f, 200.25f, 428.5f, 328.25f, 0xFFFFFFFFu);
    for (auto _ : state) {
        rasterizeQuad(target, &sprite, q, BlendPreset::AlphaLinear);
        benchmark::DoNotOptimize(target.pixel(360, 260));
    }
}
BENCHMARK(BM_ScaledSprite2x)->Unit(benchmark::kMillisecond);

} // namespace
