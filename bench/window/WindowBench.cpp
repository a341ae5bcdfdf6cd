// Frame pacing with the real clock, and the cost of showing a finished
// 800x600 back buffer in an SDL window.
#include "framework/scene/FrameRateKeeper.h"
#include "platform/time/Clock.h"
#include "platform/window/SdlWindow.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

// Paces empty frames for five seconds, as the frame loop does (measure at the
// start of a pass, wait at its end), and reports the mean frame period and
// the worst lateness of a frame's start against its ideal start n x 1000/fps.
void BM_FramePacing(benchmark::State& state) {
    const auto fps = static_cast<std::int32_t>(state.range(0));
    double meanMs = 0;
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
            keeper.wait();
        }
        // Pass 0 (due at once) and pass 1 start together; the period is
        // measured from pass 1 on.
        meanMs = std::chrono::duration<double, std::milli>(starts.back() - starts[1]).count() /
                 (frames - 1);
        worstLateMs = 0;
        for (int i = 0; i <= frames; ++i) {
            const double ideal = i * 1000.0 / fps;
            const double actual =
                std::chrono::duration<double, std::milli>(starts[i] - begin).count();
            worstLateMs = std::max(worstLateMs, actual - ideal);
        }
    }
    state.counters["mean_frame_ms"] = meanMs;
    state.counters["frames_per_second"] = 1000.0 / meanMs;
    state.counters["worst_late_ms"] = worstLateMs;
}
BENCHMARK(BM_FramePacing)->Arg(60)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond);

// One present through the window surface. Without a display SDL's dummy
// video driver is used, which measures the conversion and copy alone.
void BM_Present800x600(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    platform::SdlWindow window;
    platform::WindowConfig config{u"bench", 800, 600, false};
    if (window.create(config, 0, 0) != platform::WindowStatus::Ok) {
        state.SkipWithError("no window could be created");
        return;
    }
    window.setVisible(true);
    std::vector<std::uint32_t> pixels(800 * 600);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    const platform::PixelView frame{pixels.data(), 800, 600, 800 * 4};
    for (auto _ : state) {
        benchmark::DoNotOptimize(window.present(frame));
    }
    state.SetLabel(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
}
BENCHMARK(BM_Present800x600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
