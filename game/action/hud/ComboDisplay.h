#pragma once

#include "game/action/hud/ComboNumber.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform::gfx {
class Device;
}

namespace llib::dxt::material {
class Texture;
}

namespace suiryo::action::hud {

// The combo counter at the right of the screen: a "hit" label and up to four
// digits that pop in as the count grows, held for about a second after the
// combo ends and then faded out.
class ComboDisplay {
public:
    static constexpr std::int32_t HIDDEN = 0;
    static constexpr std::int32_t COUNTING = 2;
    static constexpr std::int32_t HOLDING = 3;
    static constexpr std::int32_t FADING = 4;

    ComboDisplay();
    virtual ~ComboDisplay();
    ComboDisplay(const ComboDisplay&) = delete;
    ComboDisplay& operator=(const ComboDisplay&) = delete;

    // Reads "image/combo_num.ltx" (32 x 32 cells, 10 frames) and
    // "image/combo_hit.ltx", and places the label and the digits for a
    // screen of width x height. The readers' exceptions pass on.
    void create(platform::gfx::Device* device, std::int32_t width, std::int32_t height);
    // Every frame, with the object manager's combo sum.
    void setCount(std::int32_t count);
    void step();
    // Centred; leaves the context centred.
    virtual void draw(llib::dxt::DirectGraphics* graphics);

    std::int32_t counter = 0;
    std::int32_t state = HIDDEN;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t shownCount = 0;
    // Index 0 is the ones digit.
    std::array<std::unique_ptr<ComboNumber>, 4> numbers;
    std::unique_ptr<llib::dxt::material::Texture> digitTexture;
    std::unique_ptr<llib::dxt::material::Texture> labelTexture;

private:
    void resetDigits();
    void takeDigits(std::int32_t count);
    void stepCounting();
    void stepHolding();
    void stepFading();
};

} // namespace suiryo::action::hud
