#include "game/action/hud/SkillGauge.h"

namespace suiryo::action::hud {

SkillGauge::SkillGauge(std::int32_t maximum, std::int32_t value) : TwinGauge(maximum, value) {
    init();
    frontWidth = widthOf(value);
    backWidth = widthOf(value);
}

// One bar only: orange (the back texture) while the points are low.
void SkillGauge::queueDraw(llib::dxt::DirectGraphics* graphics) {
    queueBar(graphics, value <= LOW ? backBarTexture.get() : frontBarTexture.get());
}

void SkillGauge::draw(llib::dxt::DirectGraphics* graphics) {
    drawBar(graphics, value <= LOW ? backBarTexture.get() : frontBarTexture.get());
}

void SkillGauge::refill() {
    value = maximum;
    shownValue = value;
    frontWidth = widthOf(value);
    backWidth = widthOf(value);
}

} // namespace suiryo::action::hud
