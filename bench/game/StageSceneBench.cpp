// Real stage frames: stage 1 of the generated sample content with Kaya on
// the floor, one pass of the program's frame loop per frame measured (the
// stage scene's update with its objects, its draw through the drawing
// context into the software device, and the present), over the headless
// platform. Four situations, each built through the stage's own object
// manager: the plain frame (one enemy beside her), a frame full of hit
// sparks (hits landing), a frame with many enemies, and a dense map.
//
// Each iteration draws one frame with the device's band workers and one on
// the calling thread alone, in turns, so both figures see the same load,
// each frame in a tick of its own on the game's 1/60 s grid. Beside the
// frame's wall time (mean, median, p99) stands the processor time of every
// thread of the process over the whole tick, the sleep after the frame
// included: threads that keep a processor busy while the game waits for its
// next frame show there. The paired run draws plain and sparks frames of the
// same stage in every iteration and gives their ratio, which holds steadier
// on a noisy machine than absolute times.
#include "bench/game/HeadlessStage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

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

// Every tick of one kind: the frame's wall time, and the processor time of
// the whole process over the tick (the frame and the sleep that follows it
// up to the next tick, so that whatever the band workers do after a landing
// is counted too).
struct TickSamples {
    std::vector<double> wall;
    std::vector<double> processor;
};

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (const double x : v) {
        sum += x;
    }
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// The value below which `part` of the samples lie (nearest rank).
double quantile(std::vector<double> v, double part) {
    if (v.empty()) {
        return 0;
    }
    const auto rank = static_cast<std::size_t>(part * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(rank), v.end());
    return v[rank];
}

void reportTicks(benchmark::State& state, const char* prefix, const TickSamples& ticks) {
    const std::string p = prefix;
    state.counters[p + "ms"] = mean(ticks.wall) * 1e3;
    state.counters[p + "median_ms"] = quantile(ticks.wall, 0.5) * 1e3;
    state.counters[p + "p99_ms"] = quantile(ticks.wall, 0.99) * 1e3;
    state.counters[p + "cpu_ms"] = mean(ticks.processor) * 1e3;
    state.counters[p + "cpu_median_ms"] = quantile(ticks.processor, 0.5) * 1e3;
    state.counters[p + "cpu_p99_ms"] = quantile(ticks.processor, 0.99) * 1e3;
}

// One 60-fps tick as the game's loop makes it: the frame, then a sleep to
// the tick's end (none when the frame overran it). The preparation of the
// frame lies outside the tick.
[[nodiscard]] bool tick(StageBench& stage, TickSamples& into) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFramePeriod = std::chrono::microseconds(16667);
    stage.prepare();
    const double processor = processSeconds();
    const auto start = Clock::now();
    const bool playing = stage.frame();
    const auto end = Clock::now();
    std::this_thread::sleep_until(std::max(start + kFramePeriod, end));
    into.wall.push_back(std::chrono::duration<double>(end - start).count());
    into.processor.push_back(processSeconds() - processor);
    return playing;
}

void BM_StageFrame(benchmark::State& state, Situation situation, std::int32_t sparks) {
    StageBench stage(situation, sparks);
    if (!stage.error().empty()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    TickSamples ticks[2]; // threaded, one thread
    const std::uint64_t quadsBefore = stage.rasterisedQuads();
    double enemies = 0;
    double effects = 0;
    int turn = 0;
    for (auto _ : state) {
        bool playing = true;
        for (int k = 0; k < 2 && playing; ++k) {
            const int which = (k + turn) % 2;
            stage.setParallel(which == 0);
            playing = tick(stage, ticks[which]);
        }
        if (!playing) {
            state.SkipWithError("the stage ended");
            break;
        }
        enemies += stage.liveEnemies();
        effects += stage.liveEffects();
        state.SetIterationTime(ticks[0].wall.back());
        turn ^= 1;
    }
    const double frames = static_cast<double>(state.iterations());
    if (frames == 0) {
        return;
    }
    reportTicks(state, "threaded_", ticks[0]);
    reportTicks(state, "one_thread_", ticks[1]);
    state.counters["cpu_over_one_thread"] = mean(ticks[0].processor) / mean(ticks[1].processor);
    state.counters["enemies"] = enemies / frames;
    state.counters["sparks"] = effects / frames;
    state.counters["map_cells"] = stage.drawnCells();
    state.counters["rasterised_quads"] =
        static_cast<double>(stage.rasterisedQuads() - quadsBefore) / (2 * frames);
}
// Each iteration is two ticks of 1/60 s; 300 give a p99 of three frames.
constexpr int kTicks = 300;
BENCHMARK_CAPTURE(BM_StageFrame, plain, Situation::Plain, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kTicks);
// Hits land all the time: sparks struck in every frame with their sound,
// 20 on screen.
BENCHMARK_CAPTURE(BM_StageFrame, sparks, Situation::Sparks, 20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kTicks);
BENCHMARK_CAPTURE(BM_StageFrame, many_enemies, Situation::Enemies, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kTicks);
// The still, dense stage: every cell of the picture layers drawn.
BENCHMARK_CAPTURE(BM_StageFrame, dense_map, Situation::DenseMap, 0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kTicks);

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
    ->Arg(20)
    ->Arg(bench::kFullOfSparks)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(4.0);

} // namespace

BENCHMARK_MAIN();
