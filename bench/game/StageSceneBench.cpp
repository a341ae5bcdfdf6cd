// Real stage frames: stage 1 of the generated sample content with Kaya on
// the floor, one pass of the program's frame loop per frame measured (the
// stage scene's update with its objects, its draw through the drawing
// context into the software device, and the present), over the headless
// platform. Four situations, each built through the stage's own object
// manager: the plain frame (one enemy beside her), a frame full of hit
// sparks, a frame with many enemies, and a dense map.
//
// Each iteration draws one frame with the device's band workers and one on
// the calling thread alone, in turns, so both figures see the same load; the
// processor time counts every thread of the process. The paired run draws
// plain and sparks frames of the same stage in every iteration and gives
// their ratio, which holds steadier on a noisy machine than absolute times.
#include "bench/game/HeadlessStage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

using bench::Situation;
using bench::StageBench;

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall and processor seconds summed over the frames of one kind.
struct FrameTimes {
    double wall = 0;
    double processor = 0;
};

// One frame of the loop, its preparation outside the time.
[[nodiscard]] bool timedFrame(StageBench& stage, FrameTimes& times) {
    using Clock = std::chrono::steady_clock;
    const double processor = processSeconds();
    const auto start = Clock::now();
    const bool playing = stage.frame();
    times.wall += std::chrono::duration<double>(Clock::now() - start).count();
    times.processor += processSeconds() - processor;
    return playing;
}

void BM_StageFrame(benchmark::State& state, Situation situation) {
    StageBench stage(situation);
    if (!stage.error().empty()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    FrameTimes times[2]; // threaded, one thread
    const std::uint64_t quadsBefore = stage.rasterisedQuads();
    double enemies = 0;
    double effects = 0;
    int turn = 0;
    for (auto _ : state) {
        const double threadedBefore = times[0].wall;
        bool playing = true;
        for (int k = 0; k < 2 && playing; ++k) {
            const int which = (k + turn) % 2;
            stage.setParallel(which == 0);
            stage.prepare();
            playing = timedFrame(stage, times[which]);
        }
        if (!playing) {
            state.SkipWithError("the stage ended");
            break;
        }
        enemies += stage.liveEnemies();
        effects += stage.liveEffects();
        state.SetIterationTime(times[0].wall - threadedBefore);
        turn ^= 1;
    }
    const double frames = static_cast<double>(state.iterations());
    if (frames == 0) {
        return;
    }
    state.counters["threaded_ms"] = times[0].wall * 1e3 / frames;
    state.counters["one_thread_ms"] = times[1].wall * 1e3 / frames;
    state.counters["cpu_ms"] = times[0].processor * 1e3 / frames;
    state.counters["one_thread_cpu_ms"] = times[1].processor * 1e3 / frames;
    state.counters["enemies"] = enemies / frames;
    state.counters["sparks"] = effects / frames;
    state.counters["map_cells"] = stage.drawnCells();
    state.counters["rasterised_quads"] =
        static_cast<double>(stage.rasterisedQuads() - quadsBefore) / (2 * frames);
}
BENCHMARK_CAPTURE(BM_StageFrame, plain, Situation::Plain)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_StageFrame, sparks, Situation::Sparks)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_StageFrame, many_enemies, Situation::Enemies)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_StageFrame, dense_map, Situation::DenseMap)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

// A plain and a sparks frame of one stage per iteration, threaded and on one
// thread, the order turned every iteration. The sparks wait aside through the
// plain frames, so they age only in the sparks frames and every sparks frame
// holds the same number of them. The frames start on the game's own grid, one
// every 1/60 s, with the pause between them that the game's pacing makes: a
// frame that follows a pause or other work costs up to a millisecond more on
// a busy machine than one run straight after its like (other processes have
// taken the caches), and pacing both kinds alike keeps that out of the ratio.
// The goal: sparks at most 1.5 x plain.
void BM_StageFrame_SparksOverPlain(benchmark::State& state) {
    StageBench stage(Situation::Sparks, static_cast<std::int32_t>(state.range(0)));
    if (!stage.error().empty()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    constexpr int kKinds = 4; // plain, sparks; threaded, then one thread
    FrameTimes times[kKinds];
    double sparks = 0;
    const auto frameOf = [&](int which, FrameTimes& into) {
        const bool withSparks = which % 2 == 1;
        stage.setParallel(which < 2);
        if (withSparks) {
            stage.swapEffects();
        }
        stage.prepare(withSparks);
        if (withSparks) {
            sparks += stage.liveEffects();
        }
        const bool playing = timedFrame(stage, into);
        if (withSparks) {
            stage.swapEffects();
        }
        return playing;
    };
    using Clock = std::chrono::steady_clock;
    constexpr auto kFramePeriod = std::chrono::microseconds(16667);
    auto due = Clock::now();
    int turn = 0;
    for (auto _ : state) {
        bool playing = true;
        for (int k = 0; k < kKinds && playing; ++k) {
            // A frame that overran its period starts the grid anew.
            due = std::max(due + kFramePeriod, Clock::now());
            std::this_thread::sleep_until(due);
            playing = frameOf((k + turn) % kKinds, times[(k + turn) % kKinds]);
        }
        if (!playing) {
            state.SkipWithError("the stage ended");
            break;
        }
        turn = (turn + 1) % kKinds;
    }
    const double frames = static_cast<double>(state.iterations());
    if (frames == 0) {
        return;
    }
    state.counters["plain_ms"] = times[0].wall * 1e3 / frames;
    state.counters["sparks_ms"] = times[1].wall * 1e3 / frames;
    state.counters["sparks_over_plain"] = times[1].wall / times[0].wall;
    state.counters["one_thread_plain_ms"] = times[2].wall * 1e3 / frames;
    state.counters["one_thread_sparks_ms"] = times[3].wall * 1e3 / frames;
    state.counters["one_thread_sparks_over_plain"] = times[3].wall / times[2].wall;
    state.counters["cpu_plain_ms"] = times[0].processor * 1e3 / frames;
    state.counters["cpu_sparks_ms"] = times[1].processor * 1e3 / frames;
    state.counters["cpu_sparks_over_plain"] = times[1].processor / times[0].processor;
    state.counters["sparks"] = sparks / (2 * frames);
}
// 0 sparks: both frames plain, the pairing's own bias (about 1).
BENCHMARK(BM_StageFrame_SparksOverPlain)
    ->Arg(0)
    ->Arg(5)
    ->Arg(10)
    ->Arg(bench::kFullOfSparks)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(4.0);

} // namespace

BENCHMARK_MAIN();
