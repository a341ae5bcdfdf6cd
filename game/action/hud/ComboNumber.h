#pragma once

#include "framework/graphics/TextureHolder.h"

#include <cstdint>

namespace llib::dxt {
class DirectGraphics;
}

namespace suiryo::action::hud {

// One digit of the combo counter: it pops in from three times its size and
// can fade out. The digit picture is shared by the four digits.
class ComboNumber {
public:
    static constexpr std::int32_t HIDDEN = 0;
    static constexpr std::int32_t POPPING = 2;
    static constexpr std::int32_t SHOWN = 3;
    static constexpr std::int32_t FADING = 4;

    ComboNumber();
    virtual ~ComboNumber();
    ComboNumber(const ComboNumber&) = delete;
    ComboNumber& operator=(const ComboNumber&) = delete;

    // Centred, the cell of the digit, with the pop scale while popping.
    // Nothing while hidden or without a digit picture.
    virtual void draw(llib::dxt::DirectGraphics* graphics);

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t digit = -1;
    std::int32_t state = HIDDEN;
    std::int32_t popFrames = 10;
    std::int32_t fadeStep = 25;
    float scale = 1.0f;
    float popScaleStep = 2.0f / 10;
    float popStartScale = 3.0f;
    llib::dxt::material::TextureHolder holder{false};
};

} // namespace suiryo::action::hud
