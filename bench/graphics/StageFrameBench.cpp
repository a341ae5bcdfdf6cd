// The typical stage frame drawn through our software device directly,
// through the game's drawing context, with pixman and with SDL2's own
// software renderer. The paired benchmark draws one frame of each per
// iteration and reports ratios of their times, which hold steady on a noisy
// machine where absolute times wander: ours against pixman (goals: at most
// half of its time on one thread, a quarter with the band workers) and the
// drawing context against the device (goal: at most 1.1), with the largest
// channel difference from pixman's frame and from the same frame drawn by
// the plain per-pixel code (which must be 0). Each frame ends with a
// present, so the draws the device holds back land inside the time
// measured. The device lands large frames on several threads; the paired
// run also draws the frame on one thread ("serial") and gives the processor
// time of the threaded frame, all threads counted. The serial benchmarks
// alone show the one-thread frame with warm caches and after other work
// has emptied them, as the paired run and a game find it.
#include "bench/graphics/StageDraws.h"
#include "bench/graphics/StageScene.h"
#include "platform/graphics/BlendSpan.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

using bench::Picture;
using bench::StageScene;

const StageScene& scene() {
    return bench::stageScene();
}

// The same list through SDL_CreateSoftwareRenderer on an ARGB surface.
class SdlStage {
public:
    SdlStage() {
        SDL_Init(0);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, bench::kWidth, bench::kHeight, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        const StageScene& s = scene();
        background_ = texture(s.background, SDL_BLENDMODE_NONE);
        tiles_ = texture(s.tiles, SDL_BLENDMODE_BLEND);
        sprites_ = texture(s.sprites, SDL_BLENDMODE_BLEND);
        glow_ = texture(s.glowAlpha, SDL_BLENDMODE_ADD);
        hud_ = texture(s.hud, SDL_BLENDMODE_BLEND);
    }
    ~SdlStage() {
        for (SDL_Texture* t : {background_, tiles_, sprites_, glow_, hud_})
            SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    void drawFrame() {
        const StageScene& s = scene();
        SDL_RenderCopy(renderer_, background_, nullptr, nullptr);
        auto cell = [&](SDL_Texture* sheet, const bench::Placed& d, int size, int columns) {
            const SDL_Rect src{(d.index % columns) * size, (d.index / columns) * size, size, size};
            const SDL_Rect dst{d.x, d.y, size, size};
            SDL_RenderCopy(renderer_, sheet, &src, &dst);
        };
        for (const auto& d : s.tileDraws)
            cell(tiles_, d, bench::kTile, 8);
        for (const auto& d : s.spriteDraws)
            cell(sprites_, d, bench::kSprite, 8);
        for (const auto& d : s.glowDraws) {
            const SDL_Rect dst{d.x, d.y, bench::kSprite, bench::kSprite};
            SDL_RenderCopy(renderer_, glow_, nullptr, &dst);
        }
        for (const auto& d : s.hudDraws)
            cell(hud_, d, bench::kHud, 8);
        SDL_RenderFlush(renderer_);
        benchmark::DoNotOptimize(static_cast<std::uint32_t*>(surface_->pixels)[300 * 800 + 400]);
    }

private:
    SDL_Texture* texture(const Picture& p, SDL_BlendMode mode) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, p.width, p.height);
        SDL_UpdateTexture(t, nullptr, p.pixels.data(), p.width * 4);
        SDL_SetTextureBlendMode(t, mode);
        return t;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture *background_ = nullptr, *tiles_ = nullptr, *sprites_ = nullptr, *glow_ = nullptr,
                *hud_ = nullptr;
};

template <typename Stage> void BM_StageFrame(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        stage.drawFrame();
        benchmark::DoNotOptimize(stage.frame().at(400, 300));
    }
}
BENCHMARK(BM_StageFrame<bench::DeviceStage>)
    ->Name("BM_StageFrame_Device")
    ->Unit(benchmark::kMillisecond);
// The device landing the frame on the calling thread alone.
void BM_StageFrame_Serial(benchmark::State& state) {
    bench::DeviceStage stage(false);
    for (auto _ : state) {
        stage.drawFrame();
        benchmark::DoNotOptimize(stage.frame().at(400, 300));
    }
}
BENCHMARK(BM_StageFrame_Serial)->Unit(benchmark::kMillisecond);

// The same after other work has emptied the caches, as in a game, where
// the frame's pictures and back buffer are far away when drawing starts.
void BM_StageFrame_SerialCold(benchmark::State& state) {
    bench::DeviceStage stage(false);
    std::vector<std::uint32_t> other(16 << 20); // 64 MiB, twice the last-level cache
    std::uint32_t pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(other.begin(), other.end(), ++pass);
        benchmark::ClobberMemory();
        state.ResumeTiming();
        stage.drawFrame();
        benchmark::DoNotOptimize(stage.frame().at(400, 300));
    }
}
BENCHMARK(BM_StageFrame_SerialCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageFrame<bench::ContextStage>)
    ->Name("BM_StageFrame_DrawingContext")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageFrame<bench::PixmanStage>)
    ->Name("BM_StageFrame_Pixman")
    ->Unit(benchmark::kMillisecond);

void BM_StageFrame_SdlSoftwareRenderer(benchmark::State& state) {
    SdlStage stage;
    for (auto _ : state)
        stage.drawFrame();
}
BENCHMARK(BM_StageFrame_SdlSoftwareRenderer)->Unit(benchmark::kMillisecond);

// One frame of each per iteration, the order turned every iteration so that
// none always runs on the caches another has warmed.
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_StageFrame_Paired(benchmark::State& state) {
    bench::DeviceStage device;
    bench::ContextStage context;
    bench::PixmanStage pixman;
    SdlStage sdl;
    bench::DeviceStage serial(false);
    using Clock = std::chrono::steady_clock;
    constexpr int kStages = 5;
    double total[kStages] = {};
    double deviceProcessor = 0;
    const std::function<void()> draws[kStages] = {
        [&] { device.drawFrame(); }, [&] { context.drawFrame(); }, [&] { pixman.drawFrame(); },
        [&] { sdl.drawFrame(); }, [&] { serial.drawFrame(); }};
    // One untimed frame each first: the device builds a texture's opacity
    // masks when a frame first draws it (2.5 ms for the frame's pictures),
    // work a game does once per picture and not in its frames.
    for (const auto& draw : draws) {
        draw();
    }
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < kStages; ++k) {
            const int i = (k + turn) % kStages;
            const double processor = processSeconds();
            const auto a = Clock::now();
            draws[i]();
            total[i] += std::chrono::duration<double>(Clock::now() - a).count();
            if (i == 0) {
                deviceProcessor += processSeconds() - processor;
            }
        }
        turn = (turn + 1) % kStages;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["device_ms"] = total[0] * 1e3 / frames;
    state.counters["context_ms"] = total[1] * 1e3 / frames;
    state.counters["pixman_ms"] = total[2] * 1e3 / frames;
    state.counters["sdl_ms"] = total[3] * 1e3 / frames;
    state.counters["device_over_pixman"] = total[0] / total[2];
    state.counters["context_over_pixman"] = total[1] / total[2];
    state.counters["context_over_device"] = total[1] / total[0];
    state.counters["device_over_sdl"] = total[0] / total[3];
    state.counters["serial_ms"] = total[4] * 1e3 / frames;
    state.counters["serial_over_pixman"] = total[4] / total[2];
    state.counters["device_cpu_ms"] = deviceProcessor * 1e3 / frames;
    state.counters["max_diff_pixman"] =
        bench::largestChannelDifference(device.frame(), pixman.frame());
    state.counters["max_diff_context"] =
        bench::largestChannelDifference(device.frame(), context.frame());
    state.counters["max_diff_serial"] =
        bench::largestChannelDifference(device.frame(), serial.frame());
    // The same frame through the plain per-pixel code: the vector paths
    // must give it bit for bit.
    const platform::gfx::SimdLevel widest = platform::gfx::simdLevel();
    static_cast<void>(platform::gfx::limitSimd(platform::gfx::SimdLevel::Scalar));
    bench::DeviceStage plain(false);
    plain.drawFrame();
    static_cast<void>(platform::gfx::limitSimd(widest));
    state.counters["max_diff_scalar"] =
        bench::largestChannelDifference(device.frame(), plain.frame());
}
BENCHMARK(BM_StageFrame_Paired)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
