/*
 * Keeps full-screen pictures by number in a map that owns them and draws the selected one. current
 * only points into that map, so create resets it before clearing the map, and a picture has to be
 * selected again afterwards.
 */
#include "game/action/hud/SkillBackground.h"

#include "framework/awt/Color.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

namespace suiryo::action::hud {

using llib::dxt::material::Texture;

SkillBackground::SkillBackground() = default;
SkillBackground::~SkillBackground() = default;

void SkillBackground::create(platform::gfx::Device* device) {
    auto sepia = std::make_unique<Texture>();
    (void)sepia->read(device, u"image/map_sepia.lsf", llib::awt::Color(0u));
    current = nullptr;
    pictures.clear();
    // Holds no picture, so select(0) finds an entry yet ends with null, just like an index missing
    // from the map.
    pictures[0] = nullptr;
    pictures[1] = std::move(sepia);
}

void SkillBackground::select(std::int32_t index) {
    const auto found = pictures.find(index);
    current = found == pictures.end() ? nullptr : found->second.get();
}

void SkillBackground::queueDraw(llib::dxt::DirectGraphics* graphics) {
    if (current) {
        graphics->centred = false;
        graphics->queueSprite(current, 0, 0);
    }
}

void SkillBackground::draw(llib::dxt::DirectGraphics* graphics) {
    if (current) {
        graphics->centred = false;
        graphics->drawSprite(current, 0, 0, 1.0f);
    }
}

} // namespace suiryo::action::hud
