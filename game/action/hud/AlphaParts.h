#pragma once

#include "foundation/string/LString.h"
#include "game/action/hud/IParts.h"

#include <cstdint>

namespace platform::gfx {
class Device;
}

namespace suiryo::action::hud {

// A message picture (mission, start, clear) that fades in by `fadeInStep`
// alpha units a frame, holds for `holdFrames`, reports itself finished until
// its owner starts the fade out, and fades out by `fadeOutStep`.
class AlphaParts final : public IParts {
public:
    AlphaParts(std::int32_t x, std::int32_t y, std::int32_t fadeInStep, std::int32_t fadeOutStep,
               std::int32_t holdFrames);

    // Read whole with no colour key, alpha 0. The readers' exceptions pass on
    // (FileNotFoundException for a missing file).
    void loadImage(platform::gfx::Device* device, const llib::LString& path);
    bool update() override;
    // Centred at (x, y); nothing while hidden or without a picture. Restores
    // the context's centred flag.
    void draw(llib::dxt::DirectGraphics* graphics) override;

    std::int32_t fadeInStep;
    std::int32_t fadeOutStep;
    std::int32_t holdFrames;
};

} // namespace suiryo::action::hud
