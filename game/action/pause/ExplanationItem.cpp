/*
 * Draws a menu entry in its normal or selected look and, while it is selected, a second picture at
 * a position of its own. create must run before there is anything of that second picture to show.
 */
#include "game/action/pause/ExplanationItem.h"

#include "framework/awt/Color.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

namespace suiryo::action::pause {

using llib::dxt::material::Texture;

ExplanationItem::ExplanationItem() {
    visible = false;
    selected = false;
}

ExplanationItem::~ExplanationItem() = default;

void ExplanationItem::create(platform::gfx::Device* device, const llib::LString& scrollPath,
                             const llib::LString& explanationPath) {
    readSplitImage(device, scrollPath, false);
    auto picture = std::make_unique<Texture>();
    (void)picture->read(device, explanationPath, llib::awt::Color(0u));
    // Replaces an earlier picture only after the new one has been read.
    explanation = std::move(picture);
}

void ExplanationItem::draw(llib::dxt::DirectGraphics* graphics) {
    // Set on every call, since drawing the explanation leaves it false for whatever is drawn next.
    graphics->centred = true;
    if (!visible) {
        return;
    }
    Texture* look = selected ? selectedTexture : texture;
    if (look) {
        graphics->drawSprite(look, x, y, 1.0f);
    }
    if (selected && explanation) {
        graphics->centred = false;
        graphics->drawSprite(explanation.get(), explanationX, explanationY, 1.0f);
    }
}

} // namespace suiryo::action::pause
