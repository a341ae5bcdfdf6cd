/*
 * Draws the gauge panel in layers, with put serving both the queued and the immediate path. The
 * panel owns its cover but holds the gauges as plain pointers set from outside, which must stay
 * valid while it draws. Without a frame texture nothing is drawn, not even the gauges.
 */
#include "game/action/hud/GaugeDisplay.h"

#include "framework/awt/Color.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "game/action/hud/FlowerGauge.h"
#include "game/action/hud/LifeGauge.h"
#include "game/action/hud/SkillGauge.h"

namespace suiryo::action::hud {

using llib::dxt::material::Texture;

GaugeDisplay::GaugeDisplay() = default;
GaugeDisplay::~GaugeDisplay() = default;

void GaugeDisplay::create(platform::gfx::Device* device) {
    loadImage(device, u"image/gauge_kaya.ltx");
    auto cover = std::make_unique<Texture>();
    (void)cover->read(device, u"image/gauge_cover.ltx", llib::awt::Color(0u));
    // Replaced only once the read has succeeded, so an exception keeps the earlier cover.
    coverTexture = std::move(cover);
}

// Frame, gauges, cover: the cover's window frames the bars.
void GaugeDisplay::put(llib::dxt::DirectGraphics* graphics, bool queued) {
    if (!texture) {
        return;
    }
    const bool wasCentred = graphics->centred;
    graphics->centred = false;
    if (queued) {
        graphics->queueSprite(texture, x, y);
    } else {
        graphics->drawSprite(texture, x, y, 1.0f);
    }
    // The list order is the drawing order. The casts give the three pointers one common type, and
    // a null pointer stays null through them.
    for (llib::dxt::cmp::MeterComponent* gauge :
         {static_cast<llib::dxt::cmp::MeterComponent*>(lifeGauge),
          static_cast<llib::dxt::cmp::MeterComponent*>(skillGauge),
          static_cast<llib::dxt::cmp::MeterComponent*>(flowerGauge)}) {
        if (!gauge) {
            continue;
        }
        if (queued) {
            // Each gauge draws at its own x and y, so moving the panel does not move its gauges.
            gauge->queueDraw(graphics);
        } else {
            gauge->draw(graphics);
        }
    }
    if (coverTexture) {
        graphics->centred = false;
        if (queued) {
            graphics->queueSprite(coverTexture.get(), x, y);
        } else {
            graphics->drawSprite(coverTexture.get(), x, y, 1.0f);
        }
    }
    // Needed for the gauges too, as they switch the flag off and leave it so.
    graphics->centred = wasCentred;
}

void GaugeDisplay::queueDraw(llib::dxt::DirectGraphics* graphics) {
    put(graphics, true);
}

void GaugeDisplay::draw(llib::dxt::DirectGraphics* graphics) {
    put(graphics, false);
}

} // namespace suiryo::action::hud
