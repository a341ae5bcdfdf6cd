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

// A horizontal bar gauge of the panel: 138 px for the whole range, 13 px
// high, drawn from its top-left corner (x, y) by stretching a 1 x 13 texture.
class Gauge : public llib::dxt::cmp::MeterComponent {
public:
    static constexpr std::int32_t BAR_LENGTH = 138;
    static constexpr std::int32_t BAR_HEIGHT = 13;

    // IllegalArgumentException for a maximum of 0 or less or a value outside
    // 0..maximum (the meter's range check).
    Gauge(std::int32_t maximum, std::int32_t value);
    ~Gauge() override;

    // After the meter's range is set: shown value, scale, front width.
    void init();
    // A new 1 x 13 bar of one colour, replacing the old one.
    void makeBarTexture(platform::gfx::Device* device, std::uint32_t argb);

    // Moves the value toward v through decrease or increase; returns the
    // shown value.
    virtual std::int32_t setValue(std::int32_t v);
    virtual void decrease(std::int32_t amount);
    virtual void increase(std::int32_t amount);
    // The given texture (the front bar when null) at (x, y) with the front
    // width; nothing while invisible.
    virtual void queueBar(llib::dxt::DirectGraphics* graphics, llib::dxt::material::Texture* bar);
    virtual void drawBar(llib::dxt::DirectGraphics* graphics, llib::dxt::material::Texture* bar);

    // The pixel width of a value: scale x v.
    float widthOf(std::int32_t v) const { return scale * static_cast<float>(v); }

    bool visible = true;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t barLength = BAR_LENGTH;
    std::int32_t shownValue = 0;
    std::int32_t counter = 0;
    float scale = 0.0f;
    float frontWidth = 0.0f;
    // 0 idle; the life gauge adds 1 after damage, 2 healing, 4 trail shrinking.
    std::int32_t mode = 0;
    std::unique_ptr<llib::dxt::material::Texture> frontBarTexture;

protected:
    // One bar sprite at (x, y) scaled (width, 1); drawn now or queued.
    void putBar(llib::dxt::DirectGraphics* graphics, llib::dxt::material::Texture* bar, float width,
                bool queued);
};

// A gauge with a second bar behind the front one.
class TwinGauge : public Gauge {
public:
    TwinGauge(std::int32_t maximum, std::int32_t value);
    ~TwinGauge() override;

    void makeBackBarTexture(platform::gfx::Device* device, std::uint32_t argb);
    // The back bar with the back width, then the front bar with the front
    // width; nothing while invisible.
    void queueDraw(llib::dxt::DirectGraphics* graphics) override;
    void draw(llib::dxt::DirectGraphics* graphics) override;

    float backWidth = 0.0f;
    std::unique_ptr<llib::dxt::material::Texture> backBarTexture;
};

} // namespace suiryo::action::hud
