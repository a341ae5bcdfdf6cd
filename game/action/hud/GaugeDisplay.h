#pragma once

#include "framework/component/TextureComponent.h"

#include <memory>

namespace suiryo::action::hud {

class FlowerGauge;
class LifeGauge;
class SkillGauge;

// The gauge panel in the top-left corner: the frame picture, the three
// gauges over it, and the cover picture on top. The gauges belong to the
// stage scene.
class GaugeDisplay final : public llib::dxt::cmp::TextureComponent {
public:
    GaugeDisplay();
    ~GaugeDisplay() override;

    // The frame "image/gauge_kaya.ltx" and the cover "image/gauge_cover.ltx".
    // The readers' exceptions pass on.
    void create(platform::gfx::Device* device);
    void queueDraw(llib::dxt::DirectGraphics* graphics) override;
    void draw(llib::dxt::DirectGraphics* graphics) override;

    std::unique_ptr<llib::dxt::material::Texture> coverTexture;
    LifeGauge* lifeGauge = nullptr;
    SkillGauge* skillGauge = nullptr;
    FlowerGauge* flowerGauge = nullptr;

private:
    void put(llib::dxt::DirectGraphics* graphics, bool queued);
};

} // namespace suiryo::action::hud
