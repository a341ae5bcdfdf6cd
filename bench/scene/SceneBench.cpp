// Whole scenes as the player meets them: the real program over the headless
// platform (bench::ContentGame) on the generated sample content,
// driven to a scene the way a player gets there, then timed a frame at a
// time: the scene's update and its draw through the drawing context into the
// software device, nothing presented.
//
// Adding a scene: write a `reach` function that drives the game from the
// start to it and register it with one BENCHMARK_CAPTURE line below, as the
// title and the prologue are. The stages hook in here (a stage with Kaya and
// enemies on screen) once they exist.
#include "adventure/scene/AdventureScene.h"
#include "bench/common/ContentGame.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/window/Renderer.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <typeinfo>

namespace {

constexpr std::int32_t kDecide = 16; // Z, the default decide key

template <typename S> bool showing(testsupport::HeadlessGame& g) {
    const llib::dxt::Scene* s = g.app().getCurrentScene();
    return s != nullptr && typeid(*s) == typeid(S);
}

// Frames until `done` holds; false if the game ends or it never does.
bool runUntil(testsupport::HeadlessGame& g, const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) {
        if (!g.step()) {
            return false;
        }
    }
    return done();
}

// The title menu at rest: the logo played out and the fade-in done.
bool reachTitle(bench::ContentGame& c) { return c.toTitle(); }

// The prologue's first page: start chosen at the title, then three seconds
// of story (30 frames a second) for the backdrop, characters and text to
// come up.
bool reachPrologue(bench::ContentGame& c) {
    if (!c.toTitle()) {
        return false;
    }
    testsupport::HeadlessGame& g = c.game();
    g.pressMask(kDecide);
    g.pressMask(kDecide);
    if (!runUntil(
            g, [&] { return showing<lae::adv::AdventureScene>(g); }, 600)) {
        return false;
    }
    return g.run(90) == 90 && showing<lae::adv::AdventureScene>(g);
}

void BM_Scene(benchmark::State& state, bool (*reach)(bench::ContentGame&)) {
    bench::ContentGame content;
    testsupport::HeadlessGame& g = content.game();
    if (!reach(content)) {
        state.SkipWithError("the scene could not be reached (is the content generated?)");
        return;
    }
    llib::dxt::Renderer& renderer = g.app().getFrame().getRenderer();
    renderer.setPresenter(nullptr); // drawn, not presented
    llib::dxt::Scene* scene = g.app().getCurrentScene();
    llib::dxt::event::InputInterface* input = g.app().getInput();
    for (auto _ : state) {
        input->update();
        scene->update(input);
        renderer.render(scene);
        if (scene->exitCode != 0) {
            state.SkipWithError("the scene ended while it was measured");
            break;
        }
    }
    state.counters["fps_possible"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_Scene, Title, reachTitle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scene, ProloguePage, reachPrologue)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
