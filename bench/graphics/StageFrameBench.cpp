// The typical stage frame drawn through our software device and through
// SDL2's own software renderer, side by side. The paired benchmark draws one
// frame of each per iteration and reports our time as a ratio of SDL's,
// which holds steady on a noisy machine where absolute times wander.
#include "bench/graphics/StageScene.h"
#include "platform/graphics/SoftwareDevice.h"
#include "platform/graphics/Sprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>

namespace {

using namespace platform::gfx;
using bench::Picture;
using bench::StageScene;

const StageScene& scene() {
    static const StageScene s = bench::makeStageScene();
    return s;
}

std::unique_ptr<Surface> upload(Device& device, const Picture& p, bool image = false) {
    auto surface = image ? device.createImageSurface(p.width, p.height)
                         : device.createTexture(p.width, p.height);
    for (int y = 0; y < p.height; ++y) {
        std::memcpy(surface->row(y), p.pixels.data() + std::size_t(y) * p.width,
                    std::size_t(p.width) * 4);
    }
    return surface;
}

// Our device: the background as a raw surface copy, tiles, sprites and HUD
// through the sprite batch, the glows as additive quads (black where empty,
// the texture's alpha unused).
class OurStage {
public:
    OurStage() {
        const StageScene& s = scene();
        background_ = upload(device_, s.background, true);
        tiles_ = upload(device_, s.tiles);
        sprites_ = upload(device_, s.sprites);
        glow_ = upload(device_, s.glow);
        hud_ = upload(device_, s.hud);
    }

    void drawFrame() {
        const StageScene& s = scene();
        Surface& bb = *device_.getBackBuffer();
        static_cast<void>(device_.copyRects(*background_, background_->bounds(), bb, {0, 0}));
        auto sprite = device_.createSprite();
        sprite->begin();
        auto cell = [&](const Surface& sheet, const bench::Placed& d, int size, int columns) {
            const Rect src{(d.index % columns) * size, (d.index / columns) * size, 0, 0};
            sprite->draw(sheet, {src.left, src.top, src.left + size, src.top + size}, {1, 1},
                         {0, 0}, 0, {float(d.x), float(d.y)}, 0xFFFFFFFFu);
        };
        for (const auto& d : s.tileDraws)
            cell(*tiles_, d, bench::kTile, 8);
        for (const auto& d : s.spriteDraws)
            cell(*sprites_, d, bench::kSprite, 8);
        sprite->end();
        for (const auto& d : s.glowDraws) {
            Quad q;
            for (int i = 0; i < 4; ++i) {
                q[i].x = float(d.x + (i & 1) * bench::kSprite);
                q[i].y = float(d.y + (i >> 1) * bench::kSprite);
                q[i].u = float(i & 1);
                q[i].v = float(i >> 1);
            }
            device_.drawQuad(glow_.get(), q, BlendPreset::Add);
        }
        sprite->begin();
        for (const auto& d : s.hudDraws)
            cell(*hud_, d, bench::kHud, 8);
        sprite->end();
        benchmark::DoNotOptimize(bb.pixel(400, 300));
    }

private:
    SoftwareDevice device_;
    std::unique_ptr<Surface> background_, tiles_, sprites_, glow_, hud_;
};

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

void BM_StageFrame_OurDevice(benchmark::State& state) {
    OurStage stage;
    for (auto _ : state)
        stage.drawFrame();
}
BENCHMARK(BM_StageFrame_OurDevice)->Unit(benchmark::kMillisecond);

void BM_StageFrame_SdlSoftwareRenderer(benchmark::State& state) {
    SdlStage stage;
    for (auto _ : state)
        stage.drawFrame();
}
BENCHMARK(BM_StageFrame_SdlSoftwareRenderer)->Unit(benchmark::kMillisecond);

// One frame of each per iteration; the counter is ours / SDL's time.
void BM_StageFrame_Paired(benchmark::State& state) {
    OurStage ours;
    SdlStage sdl;
    using Clock = std::chrono::steady_clock;
    double oursTotal = 0, sdlTotal = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        ours.drawFrame();
        const auto b = Clock::now();
        sdl.drawFrame();
        const auto c = Clock::now();
        oursTotal += std::chrono::duration<double>(b - a).count();
        sdlTotal += std::chrono::duration<double>(c - b).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursTotal * 1e3 / frames;
    state.counters["sdl_ms"] = sdlTotal * 1e3 / frames;
    state.counters["ours_over_sdl"] = oursTotal / sdlTotal;
}
BENCHMARK(BM_StageFrame_Paired)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
