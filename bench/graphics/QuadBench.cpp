// Stretched and turned quads through the rasteriser's non-1:1 paths: the
// full-screen fade (a 1x1 black texture over the whole back buffer, alpha
// from the vertex colour), a sprite drawn at twice its size, both linear,
// and the same sprite turned; each at once through the rasteriser and
// through the device, where it waits in the queue and lands with the rest.
// The hit spark is a 64x64 additive picture that grows from 1 to 3 times
// its size over its life.
#include "platform/graphics/Rasterizer.h"
#include "platform/graphics/SoftwareDevice.h"

#include <benchmark/benchmark.h>
#include <cmath>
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

// The same quad turned by `degrees` about its centre.
Quad turnedQuad(float l, float t, float r, float b, float degrees, std::uint32_t colour) {
    Quad q = rectQuad(l, t, r, b, colour);
    const float cx = (l + r) / 2, cy = (t + b) / 2;
    const float s = std::sin(degrees * 0.017453292f), c = std::cos(degrees * 0.017453292f);
    for (Vertex& v : q) {
        const float px = v.x - cx, py = v.y - cy;
        v.x = cx + c * px - s * py;
        v.y = cy + s * px + c * py;
    }
    return q;
}

void paintSprite(Surface& sprite) {
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            const std::uint32_t a = d < 900 ? 255u : d < 1024 ? 128u : 0u;
            sprite.setPixel(x, y, a << 24 | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 4) << 8);
        }
    }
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
    paintSprite(sprite);
    const Quad q = rectQuad(300.5f, 200.25f, 428.5f, 328.25f, 0xFFFFFFFFu);
    for (auto _ : state) {
        rasterizeQuad(target, &sprite, q, BlendPreset::AlphaLinear);
        benchmark::DoNotOptimize(target.pixel(360, 260));
    }
}
BENCHMARK(BM_ScaledSprite2x)->Unit(benchmark::kMillisecond);

// The same sprite turned by 30 degrees.
void BM_TurnedSprite2x(benchmark::State& state) {
    Surface target(800, 600);
    target.fill(0xFF406080u);
    Surface sprite(64, 64);
    paintSprite(sprite);
    const Quad q = turnedQuad(300.5f, 200.25f, 428.5f, 328.25f, 30, 0xFFFFFFFFu);
    for (auto _ : state) {
        rasterizeQuad(target, &sprite, q, BlendPreset::AlphaLinear);
        benchmark::DoNotOptimize(target.pixel(360, 260));
    }
}
BENCHMARK(BM_TurnedSprite2x)->Unit(benchmark::kMillisecond);

// Through the device, one thread: `quad` queued, then the queue landed.
void deviceDraws(benchmark::State& state, const Quad& quad, BlendPreset preset) {
    SoftwareDevice device;
    device.setParallelLanding(false);
    auto sprite = device.createTexture(64, 64);
    paintSprite(*sprite);
    for (auto _ : state) {
        device.drawQuad(sprite.get(), quad, preset);
        benchmark::DoNotOptimize(device.present());
    }
}

void BM_DeviceScaledSprite2x(benchmark::State& state) {
    deviceDraws(state, rectQuad(300.5f, 200.25f, 428.5f, 328.25f, 0xFFFFFFFFu),
                BlendPreset::AlphaLinear);
}
BENCHMARK(BM_DeviceScaledSprite2x)->Unit(benchmark::kMillisecond);

void BM_DeviceTurnedSprite2x(benchmark::State& state) {
    deviceDraws(state, turnedQuad(300.5f, 200.25f, 428.5f, 328.25f, 30, 0xFFFFFFFFu),
                BlendPreset::AlphaLinear);
}
BENCHMARK(BM_DeviceTurnedSprite2x)->Unit(benchmark::kMillisecond);

// A hit spark at a tenth of its scale (10 = 1x, 20 = 2x, 30 = 3x), centred
// on a whole pixel, fading, additive.
void BM_DeviceSpark(benchmark::State& state) {
    const float half = 32.0f * static_cast<float>(state.range(0)) / 10.0f;
    const Quad q = rectQuad(std::trunc(400 - half), std::trunc(300 - half), 400 + half, 300 + half,
                            0x80FFFFFFu);
    deviceDraws(state, q, BlendPreset::Add);
    state.counters["pixels"] = (2 * half) * (2 * half);
}
BENCHMARK(BM_DeviceSpark)->Arg(15)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond);

// The same with a slash's art: a bright arc on the left of a black square,
// as the game's hit spark has (five sixths of its texels are black).
void BM_DeviceSlashSpark(benchmark::State& state) {
    const float half = 32.0f * static_cast<float>(state.range(0)) / 10.0f;
    const Quad q = rectQuad(std::trunc(400 - half), std::trunc(300 - half), 400 + half, 300 + half,
                            0xEEFFFFFFu);
    SoftwareDevice device;
    device.setParallelLanding(false);
    auto sprite = device.createTexture(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int d = (x - 44) * (x - 44) + (y - 32) * (y - 32);
            const bool lit = x < 44 && d >= 26 * 26 && d < 32 * 32;
            sprite->setPixel(x, y, lit ? 0xFFC0E0FFu : 0u);
        }
    }
    for (auto _ : state) {
        device.drawQuad(sprite.get(), q, BlendPreset::Add);
        benchmark::DoNotOptimize(device.present());
    }
}
BENCHMARK(BM_DeviceSlashSpark)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace
