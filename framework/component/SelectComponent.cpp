/*
 * Gives a component two textures and draws the one that the selected flag picks. Both looks share
 * one position and one size, and the size comes from whichever picture was set last. Each texture
 * has its own ownership flag, which the drop methods read, so when a texture is replaced its flag
 * changes only after the drop.
 */
#include "framework/component/SelectComponent.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

#include <algorithm>
#include <memory>

namespace llib::dxt::cmp {

SelectComponent::~SelectComponent() {
    dropSelectedTexture();
}

void SelectComponent::dropSelectedTexture() {
    if (ownedSelected) {
        delete selectedTexture;
    }
    selectedTexture = nullptr;
}

std::int32_t SelectComponent::getAlpha() {
    return selectedTexture ? selectedTexture->alpha : -1;
}

void SelectComponent::setAlpha(std::int32_t alpha) {
    const std::int32_t clamped = std::clamp(alpha, 0, 255);
    if (texture) {
        texture->alpha = clamped;
    }
    if (selectedTexture) {
        selectedTexture->alpha = clamped;
    }
}

void SelectComponent::loadSelectedImage(platform::gfx::Device* device, const LString& path) {
    auto loaded = std::make_unique<material::Texture>();
    (void)loaded->read(device, path, awt::Color(0u));
    dropSelectedTexture();
    ownedSelected = true;
    selectedTexture = loaded.release();
    takeCellSize(*selectedTexture);
}

void SelectComponent::setSelectedTexture(material::Texture* newTexture) {
    // Handing in the texture already held must not delete it; the component merely gives up
    // ownership.
    if (newTexture != selectedTexture) {
        dropSelectedTexture();
    }
    ownedSelected = false;
    selectedTexture = newTexture;
    if (selectedTexture) {
        takeCellSize(*selectedTexture);
    }
}

// The picture is read once whole to learn its size, then twice as two
// cells; the second texture is stepped on to the second cell.
void SelectComponent::readSplitImage(platform::gfx::Device* device, const LString& path,
                                     bool vertical) {
    const awt::Color noKey(0u);
    std::int32_t cellWidth = 0;
    std::int32_t cellHeight = 0;
    {
        material::Texture whole;
        (void)whole.read(device, path, noKey);
        // A 200 x 60 picture gives cells of 200 x 30 when vertical and 100 x 60 otherwise.
        cellWidth = vertical ? whole.getWidth() : whole.getWidth() / 2;
        cellHeight = vertical ? whole.getHeight() / 2 : whole.getHeight();
    }
    auto normal = std::make_unique<material::Texture>();
    (void)normal->readDivided(device, path, cellWidth, cellHeight, noKey);
    auto chosen = std::make_unique<material::Texture>();
    (void)chosen->readDivided(device, path, cellWidth, cellHeight, noKey);
    (void)chosen->step(1);
    // All reads come before the drops, so one that throws leaves the old looks in place.
    dropTexture();
    dropSelectedTexture();
    texture = normal.release();
    selectedTexture = chosen.release();
    setTexturesOwned();
    width = cellWidth;
    height = cellHeight;
}

void SelectComponent::queueDraw(DirectGraphics* graphics) {
    // A selected component without a selected texture draws nothing; it does not fall back to the
    // normal look. The test also keeps null away from queueSprite, which throws on it.
    if (visible && current()) {
        graphics->queueSprite(current(), x, y);
    }
}

void SelectComponent::draw(DirectGraphics* graphics) {
    if (visible && current()) {
        graphics->drawSprite(current(), x, y);
    }
}

} // namespace llib::dxt::cmp
