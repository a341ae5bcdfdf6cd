// Frame pacing with the real clock and real work per pass, and the cost of showing a finished
// 800x600 back buffer in an SDL window.
#include "framework/scene/FrameRateKeeper.h"
#include "platform/graphics/SoftwareDevice.h"
#include "platform/time/Clock.h"
#include "platform/window/SdlWindow.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Real work inside a pass: half-transparent full-screen quads drawn into a
// software device, again and again until `ms` have gone by.
void busyDrawing(platform::gfx::SoftwareDevice& device, const platform::gfx::Surface& shade,
                 double ms) {
    using clock = std::chrono::steady_clock;
    const auto until = clock::now() + std::chrono::duration<double, std::milli>(ms);
    platform::gfx::Quad q;
    for (int i = 0; i < 4; ++i) {
        q[i].x = float((i & 1) * 800);
        q[i].y = float((i >> 1) * 600);
        q[i].u = float(i & 1);
        q[i].v = float(i >> 1);
        q[i].colour = 0x80FFFFFFu;
    }
    do {
        device.drawQuad(&shade, q, platform::gfx::BlendPreset::AlphaLinear);
    } while (clock::now() < until);
}

// Paces five seconds of frames as the frame loop does (measure at the start
// of a pass, the pass's work, wait at its end) and reports the frames a
// second and the worst lateness of a frame's start against its ideal start
// n x 1000/fps. Arguments: the rate, then the work per pass in ms.
void BM_FramePacing(benchmark::State& state) {
    const auto fps = static_cast<std::int32_t>(state.range(0));
    const auto workMs = static_cast<double>(state.range(1));
    platform::gfx::SoftwareDevice device;
    platform::gfx::Surface shade(1, 1);
    shade.fill(0xFF203040u);
    double framesPerSecond = 0;
    double worstLateMs = 0;
    for (auto _ : state) {
        llib::dxt::FrameRateKeeper keeper;
        keeper.setFps(fps);
        keeper.start();
        using clock = std::chrono::steady_clock;
        const auto begin = clock::now();
        const int frames = fps * 5;
        std::vector<clock::time_point> starts;
        starts.reserve(static_cast<std::size_t>(frames) + 1);
        for (int i = 0; i <= frames; ++i) {
            starts.push_back(clock::now());
            keeper.measure();
            if (workMs > 0) {
                busyDrawing(device, shade, workMs);
            }
            keeper.wait();
        }
        // Pass 0 (due at once) and pass 1 start together; the rate is
        // measured from pass 1 on.
        const double spanMs =
            std::chrono::duration<double, std::milli>(starts.back() - starts[1]).count();
        framesPerSecond = (frames - 1) * 1000.0 / spanMs;
        worstLateMs = 0;
        for (int i = 0; i <= frames; ++i) {
            const double ideal = i * 1000.0 / fps;
            const double actual =
                std::chrono::duration<double, std::milli>(starts[i] - begin).count();
            worstLateMs = std::max(worstLateMs, actual - ideal);
        }
    }
    state.counters["frames_per_second"] = framesPerSecond;
    state.counters["worst_late_ms"] = worstLateMs;
}
BENCHMARK(BM_FramePacing)
    ->ArgsProduct({{60, 30}, {0, 4, 10}})
    ->ArgNames({"fps", "work_ms"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// An 800x600 window to present into. Without a display SDL's dummy video
// driver is used, which measures the copy alone.
struct PresentWindow {
    PresentWindow() : pixels(800 * 600) {
        if (!std::getenv("DISPLAY")) {
            setenv("SDL_VIDEODRIVER", "dummy", 0);
        }
        platform::WindowConfig config{u"bench", 800, 600, false};
        ok = window.create(config, 0, 0) == platform::WindowStatus::Ok;
        if (ok) {
            window.setVisible(true);
        }
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        }
    }
    platform::PixelView frame() const { return {pixels.data(), 800, 600, 800 * 4}; }
    SDL_Window* sdl() const { return static_cast<SDL_Window*>(window.handle()); }

    platform::SdlWindow window;
    std::vector<std::uint32_t> pixels;
    bool ok = false;
};

// The floor: the frame's rows copied into the window surface by hand, then shown.
bool plainCopy(PresentWindow& w) {
    SDL_Surface* target = SDL_GetWindowSurface(w.sdl());
    if (target == nullptr) {
        return false;
    }
    for (int y = 0; y < 600; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(target->pixels) + y * target->pitch,
                    w.pixels.data() + y * 800, 800 * 4);
    }
    return SDL_UpdateWindowSurface(w.sdl()) == 0;
}

// The way frames used to be shown: the frame wrapped in a new SDL surface
// every frame and blitted.
bool wrappedBlit(PresentWindow& w) {
    SDL_Surface* target = SDL_GetWindowSurface(w.sdl());
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(w.pixels.data(), 800, 600, 32, 800 * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    if (target == nullptr || source == nullptr) {
        return false;
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const int result = SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    return result == 0 && SDL_UpdateWindowSurface(w.sdl()) == 0;
}

void BM_Present800x600(benchmark::State& state) {
    PresentWindow w;
    if (!w.ok) {
        state.SkipWithError("no window could be created");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.window.present(w.frame()));
    }
    state.SetLabel(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
}
BENCHMARK(BM_Present800x600)->Unit(benchmark::kMillisecond);

// The window's present, the plain row copy and the old wrapped blit, one of
// each per iteration (the order turned every time); the counters are the
// ratios to the plain copy (goal for the present: at most 1.0).
void BM_Present800x600_Paired(benchmark::State& state) {
    PresentWindow w;
    if (!w.ok) {
        state.SkipWithError("no window could be created");
        return;
    }
    using clock = std::chrono::steady_clock;
    double total[3] = {};
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const int i = (k + turn) % 3;
            const auto a = clock::now();
            const bool shown = i == 0   ? w.window.present(w.frame())
                               : i == 1 ? plainCopy(w)
                                        : wrappedBlit(w);
            total[i] += std::chrono::duration<double, std::milli>(clock::now() - a).count();
            benchmark::DoNotOptimize(shown);
        }
        turn = (turn + 1) % 3;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["present_ms"] = total[0] / n;
    state.counters["plain_copy_ms"] = total[1] / n;
    state.counters["wrapped_blit_ms"] = total[2] / n;
    state.counters["present_over_plain"] = total[0] / total[1];
    state.counters["wrapped_blit_over_plain"] = total[2] / total[1];
    state.SetLabel(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
}
BENCHMARK(BM_Present800x600_Paired)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
