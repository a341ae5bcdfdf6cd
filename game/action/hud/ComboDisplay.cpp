/*
 * Shows a hit count as up to four digits beside a label, and animates its changes, hold and fade.
 * create loads the pictures and places everything, setCount feeds in the current count, step
 * advances the animation and draw paints it. A new count enters COUNTING, where changed digits
 * pop; repeated zeros lead on to HOLDING, then FADING and HIDDEN. The digits share one texture but
 * carry their own alpha in their holders, while the label's alpha sits in its texture.
 */
#include "game/action/hud/ComboDisplay.h"

#include "framework/awt/Color.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

#include <algorithm>

namespace suiryo::action::hud {

using llib::dxt::material::Texture;

ComboDisplay::ComboDisplay() = default;
ComboDisplay::~ComboDisplay() = default;

void ComboDisplay::create(platform::gfx::Device* device, std::int32_t width, std::int32_t height) {
    // The digits go first because their holders point at the digit texture released next.
    numbers = {};
    digitTexture.reset();
    labelTexture.reset();
    auto digits = std::make_unique<Texture>();
    (void)digits->readAnimation(device, u"image/combo_num.ltx", 32, 32, 10, llib::awt::Color(0u));
    auto label = std::make_unique<Texture>();
    (void)label->read(device, u"image/combo_hit.ltx", llib::awt::Color(0u));
    digitTexture = std::move(digits);
    labelTexture = std::move(label);

    const std::int32_t labelWidth = labelTexture->getCellWidth();
    // Positions are centres, so half a label width puts its right edge on the screen edge: width
    // 800 and a label of 128 give 736.
    x = width - (labelWidth >> 1);
    y = height >> 3;
    // Index 0 is the ones digit, nearest the label. With cells 32 wide, the multiply-then-divide
    // gives steps of 10, 21, 32 and 42 to the left.
    for (std::int32_t i = 0; i < 4; ++i) {
        auto number = std::make_unique<ComboNumber>();
        number->holder.setTexture(digitTexture.get());
        // The digits stand a third of a cell apart, left of the label.
        number->x = x - (digitTexture->getCellWidth() * (i + 1)) / 3 - (labelWidth >> 2);
        number->y = y;
        numbers[static_cast<std::size_t>(i)] = std::move(number);
    }
}

void ComboDisplay::resetDigits() {
    for (auto& number : numbers) {
        if (number) {
            number->digit = 0;
            number->state = ComboNumber::HIDDEN;
            number->holder.alpha = 255;
        }
    }
}

// Thousands first, each digit present when the count reaches it; a digit
// whose value changes pops.
void ComboDisplay::takeDigits(std::int32_t count) {
    static constexpr std::int32_t kPlaces[4] = {1, 10, 100, 1000};
    for (std::int32_t i = 3; i >= 0; --i) {
        const std::int32_t place = kPlaces[i];
        ComboNumber* number = numbers[static_cast<std::size_t>(i)].get();
        if (!number || count / place <= 0) {
            continue;
        }
        // For 42 the two higher places are skipped, the tens give 42 % 100 / 10 = 4 and the ones
        // give 2. Going on to 43 pops the ones alone. From 10000 up the last four digits are
        // shown.
        const std::int32_t value = (count % (place * 10)) / place;
        if (number->digit != value) {
            number->digit = value;
            number->state = ComboNumber::POPPING;
        }
    }
}

void ComboDisplay::setCount(std::int32_t count) {
    // The first 0 after a count still leaves COUNTING set at the end, since shownCount changes; a
    // second 0 stops at the equality test below and stays in HOLDING.
    if (state == COUNTING && count == 0) {
        state = HOLDING;
        counter = 0;
        for (auto& number : numbers) {
            if (number && number->state != ComboNumber::HIDDEN) {
                number->state = ComboNumber::SHOWN;
            }
        }
    }
    // A new combo starts from opaque pictures, since an earlier fade has lowered the alpha of
    // label and digits.
    if (shownCount == 0 && count > 0) {
        if (labelTexture) {
            labelTexture->setAlpha(255);
        }
        resetDigits();
    }
    if ((state == 1 || state == FADING) && count > 0) {
        resetDigits();
    }
    // Repeating the same count returns here, so a pop in progress is not restarted.
    if (count == shownCount) {
        return;
    }
    shownCount = count;
    takeDigits(count);
    state = COUNTING;
    counter = 0;
}

void ComboDisplay::stepCounting() {
    // After setCount the counter runs from 1 to 10 while popping digits shrink; the 11th step
    // turns it to -1, which ends the pop at scale 1.
    if (++counter > 10) {
        counter = -1;
    }
    for (auto& number : numbers) {
        if (!number) {
            continue;
        }
        if (number->state == ComboNumber::POPPING) {
            if (counter >= 1 && counter <= 10) {
                number->scale = number->popStartScale - number->popScaleStep * counter;
            } else if (counter <= 0) {
                number->scale = 1.0f;
                number->state = ComboNumber::SHOWN;
            }
        } else if (number->state == ComboNumber::FADING) {
            number->holder.alpha -= number->fadeStep;
        }
    }
}

void ComboDisplay::stepHolding() {
    // The value before the increase counts: the hold ends at the 62nd call.
    if (counter++ > 60) {
        state = FADING;
        counter = 0;
        for (auto& number : numbers) {
            // Places the count never reached stay hidden through the fade.
            if (number && number->state != ComboNumber::HIDDEN) {
                number->state = ComboNumber::FADING;
            }
        }
    }
}

void ComboDisplay::stepFading() {
    // The label's alpha leads and the digits copy it. From 255 it falls by 25 a step to 5, and the
    // 11th step clamps it to 0 while the digits get -20, but they are hidden in that same step.
    // Without a label the fade ends on the first step.
    const std::int32_t before = labelTexture ? labelTexture->alpha : 0;
    const std::int32_t alpha = std::clamp(before - 25, 0, 255);
    if (labelTexture) {
        labelTexture->setAlpha(alpha);
    }
    for (auto& number : numbers) {
        if (number) {
            number->holder.alpha = before - 25;
        }
    }
    if (alpha == 0) {
        state = HIDDEN;
        counter = 0;
        for (auto& number : numbers) {
            if (number) {
                number->state = ComboNumber::HIDDEN;
            }
        }
    }
}

void ComboDisplay::step() {
    switch (state) {
    case COUNTING:
        stepCounting();
        break;
    case HOLDING:
        stepHolding();
        break;
    case FADING:
        stepFading();
        break;
    default:
        break;
    }
}

void ComboDisplay::draw(llib::dxt::DirectGraphics* graphics) {
    if (state == HIDDEN || !labelTexture) {
        return;
    }
    graphics->centred = true;
    graphics->drawSprite(labelTexture.get(), x, y, 1.0f);
    // Thousands first, so each lower digit is drawn over its left neighbour where the closely set
    // cells overlap.
    for (std::int32_t i = 3; i >= 0; --i) {
        if (numbers[static_cast<std::size_t>(i)]) {
            numbers[static_cast<std::size_t>(i)]->draw(graphics);
        }
    }
}

} // namespace suiryo::action::hud
