/*
 * Turns a meter value into a bar width in pixels and draws it by stretching a narrow texture. init
 * fixes the scale, value changes refresh shownValue and frontWidth, and drawing only reads them.
 * TwinGauge adds a back bar but leaves backWidth to its derived classes.
 */
#include "game/action/hud/Gauge.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

namespace suiryo::action::hud {

using llib::dxt::material::Texture;

namespace {

// One pixel wide, so the horizontal scale passed to a sprite call is the bar's width in pixels.
std::unique_ptr<Texture> barTexture(platform::gfx::Device* device, std::uint32_t argb) {
    auto bar = std::make_unique<Texture>();
    (void)bar->createColorTexture(device, 1, Gauge::BAR_HEIGHT, argb);
    return bar;
}

} // namespace

Gauge::Gauge(std::int32_t maximum, std::int32_t value) : MeterComponent(maximum, value) {}

Gauge::~Gauge() = default;

// Until this has run the scale is 0 and so is every width. It also resets the position, so place
// the gauge afterwards.
void Gauge::init() {
    shownValue = value;
    visible = true;
    x = 0;
    y = 0;
    counter = 0;
    barLength = BAR_LENGTH;
    // The division is made in double and stored as float.
    scale = static_cast<float>(static_cast<double>(BAR_LENGTH) / maximum);
    mode = 0;
    // Needs the scale set above: a maximum of 200 gives 0.69, and a value of 50 is then 34.5
    // pixels wide.
    frontWidth = widthOf(value);
}

void Gauge::makeBarTexture(platform::gfx::Device* device, std::uint32_t argb) {
    frontBarTexture = barTexture(device, argb);
}

// Goes through the virtual decrease and increase, so on a LifeGauge a lower v starts the damage
// trail and a higher one the healing.
std::int32_t Gauge::setValue(std::int32_t v) {
    if (v < shownValue) {
        decrease(shownValue - v);
    } else if (v > shownValue) {
        increase(v - shownValue);
    }
    return shownValue;
}

void Gauge::decrease(std::int32_t amount) {
    MeterComponent::decrease(amount);
    shownValue = value;
    frontWidth = widthOf(value);
}

void Gauge::increase(std::int32_t amount) {
    MeterComponent::increase(amount);
    shownValue = value;
    frontWidth = widthOf(value);
}

void Gauge::putBar(llib::dxt::DirectGraphics* graphics, Texture* bar, float width, bool queued) {
    // TwinGauge passes its textures unchecked; one that has not been made is simply left out.
    if (!bar) {
        return;
    }
    graphics->centred = false;
    if (queued) {
        graphics->queueScaledSprite(bar, x, y, width, 1.0f);
    } else {
        graphics->drawSprite(bar, x, y, width, 1.0f);
    }
}

void Gauge::queueBar(llib::dxt::DirectGraphics* graphics, Texture* bar) {
    if (visible) {
        // Null selects the front bar here, so a SkillGauge without its back texture shows the
        // front one even at low points.
        putBar(graphics, bar ? bar : frontBarTexture.get(), frontWidth, true);
    }
}

void Gauge::drawBar(llib::dxt::DirectGraphics* graphics, Texture* bar) {
    if (visible) {
        putBar(graphics, bar ? bar : frontBarTexture.get(), frontWidth, false);
    }
}

TwinGauge::TwinGauge(std::int32_t maximum, std::int32_t value) : Gauge(maximum, value) {}

TwinGauge::~TwinGauge() = default;

void TwinGauge::makeBackBarTexture(platform::gfx::Device* device, std::uint32_t argb) {
    backBarTexture = barTexture(device, argb);
}

void TwinGauge::queueDraw(llib::dxt::DirectGraphics* graphics) {
    if (visible) {
        // Back first, so only the part beyond the front bar stays visible: widths 100 and 80 leave
        // 20 pixels.
        putBar(graphics, backBarTexture.get(), backWidth, true);
        putBar(graphics, frontBarTexture.get(), frontWidth, true);
    }
}

void TwinGauge::draw(llib::dxt::DirectGraphics* graphics) {
    if (visible) {
        putBar(graphics, backBarTexture.get(), backWidth, false);
        putBar(graphics, frontBarTexture.get(), frontWidth, false);
    }
}

} // namespace suiryo::action::hud
