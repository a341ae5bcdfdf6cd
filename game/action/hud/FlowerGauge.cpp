/*
 * Keeps the flower's value and draws it as cells stacked on one spot, with a pulse on top. Value
 * changes go through MeterComponent, and the result is copied to shownValue. stepBlink advances
 * the pulse separately from drawing; put only reads its level and serves both the queued and the
 * immediate path.
 */
#include "game/action/hud/FlowerGauge.h"

#include "framework/awt/Color.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

#include <algorithm>
#include <cmath>

namespace suiryo::action::hud {

using llib::dxt::material::Texture;

FlowerGauge::FlowerGauge() : MeterComponent(FULL, 0) {}

FlowerGauge::~FlowerGauge() = default;

void FlowerGauge::create(platform::gfx::Device* device) {
    auto flower = std::make_unique<Texture>();
    (void)flower->readDivided(device, u"image/flower_gauge.ltx", 128, 128, llib::awt::Color(0u));
    auto blink = std::make_unique<Texture>();
    (void)blink->readDivided(device, u"image/flower_gauge_blink.ltx", 128, 128,
                             llib::awt::Color(0u));
    // Stored only after both reads have succeeded, so an exception from either leaves the previous
    // textures in place.
    flowerTexture = std::move(flower);
    blinkTexture = std::move(blink);
}

std::int32_t FlowerGauge::setValue(std::int32_t v) {
    // The step is measured from shownValue but applied to value, so the two must be equal on
    // entry; decrease and increase both end by making them so.
    if (v < shownValue) {
        decrease(shownValue - v);
    } else if (v > shownValue) {
        increase(v - shownValue);
    }
    return shownValue;
}

void FlowerGauge::decrease(std::int32_t amount) {
    MeterComponent::decrease(amount);
    shownValue = value;
}

void FlowerGauge::increase(std::int32_t amount) {
    MeterComponent::increase(amount);
    shownValue = value;
    // A gain that reaches FULL leaves the flag alone, since isMax then keeps the pulse running.
    if (value < FULL) {
        partlyFilled = true;
    }
}

// trunc(1.02f x r): the single-precision factor (1.0199999809) times the
// remainder in double, so 100 gives 101 and 249 gives 253.
std::int32_t FlowerGauge::layerAlpha(std::int32_t remainder) {
    const double product = static_cast<double>(1.02f) * remainder;
    return std::clamp(static_cast<std::int32_t>(std::trunc(product)), 0, 255);
}

void FlowerGauge::put(llib::dxt::DirectGraphics* graphics, bool queued) {
    const auto sprite = [&](Texture* t) {
        if (queued) {
            graphics->queueSprite(t, x, y);
        } else {
            graphics->drawSprite(t, x, y);
        }
    };
    if (!visible || !flowerTexture) {
        return;
    }
    // Stays off on return; GaugeDisplay puts the caller's setting back after its gauges.
    graphics->centred = false;
    (void)flowerTexture->step(-1);
    flowerTexture->setAlpha(255);
    sprite(flowerTexture.get());
    // A value of 600 gives two opaque layers and a remainder of 100, drawn at alpha 101; 1000
    // gives four layers and no partial one.
    const std::int32_t layers = value / LAYER;
    for (std::int32_t i = 0; i < layers; ++i) {
        (void)flowerTexture->step(1);
        flowerTexture->setAlpha(255);
        sprite(flowerTexture.get());
    }
    const std::int32_t remainder = value % LAYER;
    if (remainder > 0) {
        (void)flowerTexture->step(1);
        flowerTexture->setAlpha(layerAlpha(remainder));
        sprite(flowerTexture.get());
    }
    if (blinkLevel > 0 && blinkTexture) {
        (void)blinkTexture->step(-1);
        if (isMax()) {
            (void)blinkTexture->step(1);
        }
        blinkTexture->setAlpha(std::min(blinkLevel, 255));
        sprite(blinkTexture.get());
    }
}

void FlowerGauge::queueDraw(llib::dxt::DirectGraphics* graphics) {
    put(graphics, true);
}

void FlowerGauge::draw(llib::dxt::DirectGraphics* graphics) {
    put(graphics, false);
}

// A pulse: an 11-frame wait, 36 frames up to 180, 36 frames down.
void FlowerGauge::stepBlink() {
    // Returning here freezes blinkLevel, so put goes on drawing the pulse at its last strength.
    if (blinkStopped || (!partlyFilled && !isMax())) {
        return;
    }
    if (blinkRising) {
        if (blinkWait >= 0) {
            // The test sees the count before the increment, so the eleventh call matches 10; -1
            // marks the wait as over and the rise starts on the next call.
            if (blinkWait++ == 10) {
                blinkWait = -1;
            }
        } else {
            blinkLevel += 5;
            if (blinkLevel >= 180) {
                blinkLevel = 180;
                blinkRising = false;
            }
        }
    } else {
        blinkLevel -= 5;
        if (blinkLevel <= 0) {
            blinkLevel = 0;
            blinkRising = true;
            // Rearms the wait, which makes a whole pulse 11 + 36 + 36 = 83 frames.
            blinkWait = 0;
        }
    }
}

} // namespace suiryo::action::hud
