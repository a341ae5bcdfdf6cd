#pragma once

// Stage 1 of the sample content played over the headless platform, and the
// situations the stage benchmark measures, each built through the running
// stage's own object manager so that it does not hang on where the sample
// maps place their enemies.
#include "bench/common/ContentGame.h"
#include "platform/graphics/DeviceFactory.h"
#include "platform/graphics/SoftwareDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace suiryo::action {
class ActionScene;
namespace attack {
class Slash;
}
namespace obj {
class ActionObject;
}
} // namespace suiryo::action

namespace bench {

// The software device every kind asks for, kept in view so that a benchmark
// can switch its landing between one thread and several.
class KeptDeviceFactory final : public platform::gfx::DeviceFactory {
public:
    std::unique_ptr<platform::gfx::Device> create(platform::gfx::DeviceKind kind) override;
    platform::gfx::SoftwareDevice* device = nullptr;
};

// What a measured frame holds beside Kaya standing on the floor.
enum class Situation {
    Plain,    // one enemy beside her
    Sparks,   // the same, and hit sparks of every age (kFullOfSparks unless told)
    Enemies,  // kManyEnemies enemies of every kind around her
    DenseMap, // one enemy, every cell of the picture layers filled
};

// A spark lives 15 frames; sparks are struck at an even pace so that a
// frame holds the number asked for, from just struck to nearly faded.
constexpr std::int32_t kSparkFrames = 15;
constexpr std::int32_t kFullOfSparks = 30;
constexpr std::int32_t kManyEnemies = 100;

// Stage 1 in play with a situation built in it. Kaya keeps her life and
// the enemies their number, so every measured frame stays a play frame.
class StageBench {
public:
    explicit StageBench(Situation situation, std::int32_t liveSparks = kFullOfSparks);
    ~StageBench();
    StageBench(const StageBench&) = delete;
    StageBench& operator=(const StageBench&) = delete;

    // Empty when the situation stands; otherwise why not.
    const std::string& error() const { return error_; }

    // Before each measured frame (not part of its time): Kaya's life back,
    // fallen enemies replaced, and in the sparks situation the sparks of
    // this frame struck (unless `sparks` is false).
    void prepare(bool sparks = true);
    // One pass of the frame loop; false when the stage ended.
    [[nodiscard]] bool frame();

    void setParallel(bool parallel) { devices_.device->setParallelLanding(parallel); }

    // The effect list swapped with the one kept aside: a paired run keeps
    // its sparks out of the plain frames this way.
    void swapEffects();

    std::int32_t liveEnemies() const;
    std::int32_t liveEffects() const;
    // Layer cells the map draws in one frame.
    std::int32_t drawnCells() const;
    // Quads the device drew off the 1:1 path so far (scaled, turned, coloured).
    std::uint64_t rasterisedQuads() const;

private:
    void spawnEnemies(std::int32_t count);
    void strikeSparks();
    void fillMap();

    KeptDeviceFactory devices_;
    ContentGame run_{&devices_};
    Situation situation_;
    std::string error_;
    suiryo::action::ActionScene* stage_ = nullptr;
    std::unique_ptr<suiryo::action::attack::Slash> striker_;
    std::vector<suiryo::action::obj::ActionObject*> keptEffects_;
    std::int32_t wantedEnemies_ = 1;
    std::int32_t liveSparks_;
    std::int32_t sparkCredit_ = 0;
    std::uint32_t sparkSeed_ = 1;
};

} // namespace bench
