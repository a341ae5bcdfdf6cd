#pragma once

#include "framework/component/MeterComponent.h"

#include <cstdint>
#include <memory>

namespace platform::gfx {
class Device;
}

namespace llib::dxt::material {
class Texture;
}

namespace suiryo::action::hud {

// The flower that fills with absorbed spirits (0-1000): one petal layer per
// 250, the next one partly transparent, and a blink pulse over it while
// spirits flow in or when it is full.
class FlowerGauge final : public llib::dxt::cmp::MeterComponent {
public:
    static constexpr std::int32_t FULL = 1000;
    static constexpr std::int32_t LAYER = 250;

    FlowerGauge();
    ~FlowerGauge() override;

    // "image/flower_gauge.ltx" and "image/flower_gauge_blink.ltx" in
    // 128 x 128 cells. The readers' exceptions pass on.
    void create(platform::gfx::Device* device);
    // Queued sprites show the texture's cell at the flush: every layer ends
    // up with the last cell. The panel uses draw.
    void queueDraw(llib::dxt::DirectGraphics* graphics) override;
    void draw(llib::dxt::DirectGraphics* graphics) override;
    std::int32_t setValue(std::int32_t v);
    void decrease(std::int32_t amount);
    void increase(std::int32_t amount);
    // Once per frame.
    void stepBlink();
    // The alpha of the partly filled layer for a remainder 1..249.
    static std::int32_t layerAlpha(std::int32_t remainder);

    bool visible = true;
    bool blinkRising = true;
    bool partlyFilled = false;
    bool blinkStopped = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t shownValue = 0;
    std::int32_t blinkWait = 0;
    std::int32_t blinkLevel = 0;
    float layerAlphaFactor = 1.02f;
    std::unique_ptr<llib::dxt::material::Texture> flowerTexture;
    std::unique_ptr<llib::dxt::material::Texture> blinkTexture;

private:
    void put(llib::dxt::DirectGraphics* graphics, bool queued);
};

} // namespace suiryo::action::hud
