#pragma once

#include "framework/graphics/Texture.h"

#include <cstdint>
#include <memory>

namespace llib::dxt {
class DirectGraphics;
}

namespace suiryo::action::hud {

// A picture of the head-up display with a small life of its own: hidden,
// fading in, holding, shown and finished, fading out. (x, y) is its centre.
class IParts {
public:
    static constexpr std::int32_t HIDDEN = 1;
    static constexpr std::int32_t FADING_IN = 2;
    static constexpr std::int32_t FINISHED = 3;
    static constexpr std::int32_t HOLDING = 4;
    static constexpr std::int32_t FADING_OUT = 5;

    IParts() = default;
    IParts(const IParts&) = delete;
    IParts& operator=(const IParts&) = delete;
    virtual ~IParts() = default;

    // One frame; true while the part is shown and finished.
    virtual bool update() = 0;
    virtual void draw(llib::dxt::DirectGraphics* graphics) = 0;

    // Starts a phase from its beginning (counter 0).
    void begin(std::int32_t newState) {
        counter = 0;
        state = newState;
    }
    bool isHidden() const { return state == HIDDEN; }

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t counter = 0;
    std::int32_t state = HIDDEN;
    std::unique_ptr<llib::dxt::material::Texture> texture;
};

} // namespace suiryo::action::hud
