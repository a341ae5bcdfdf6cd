/*
 * Holds one texture, read from a picture, made from text or handed in, and draws it at the
 * component's position. Replacing it means dropping the old texture, setting owned for the new one
 * and copying its cell size. dropTexture reads owned but does not change it, so the flag has to be
 * updated after the drop.
 */
#include "framework/component/TextureComponent.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

#include <algorithm>
#include <memory>

namespace llib::dxt::cmp {

TextureComponent::TextureComponent() = default;

TextureComponent::~TextureComponent() {
    dropTexture();
}

void TextureComponent::dropTexture() {
    if (owned) {
        delete texture;
    }
    texture = nullptr;
}

void TextureComponent::takeCellSize(const material::Texture& source) {
    width = source.getCellWidth();
    height = source.getCellHeight();
}

std::int32_t TextureComponent::getAlpha() {
    return texture ? texture->alpha : -1;
}

void TextureComponent::setAlpha(std::int32_t alpha) {
    if (texture) {
        texture->alpha = std::clamp(alpha, 0, 255);
    }
}

// The new texture is read before the old one goes, so a missing file
// leaves the component as it was.
void TextureComponent::loadImage(platform::gfx::Device* device, const LString& path) {
    auto loaded = std::make_unique<material::Texture>();
    (void)loaded->read(device, path, awt::Color(0u));
    dropTexture();
    owned = true;
    texture = loaded.release();
    takeCellSize(*texture);
}

void TextureComponent::setText(platform::gfx::Device* device, const LString& text) {
    auto made = std::make_unique<material::Texture>();
    const awt::LFont copy(font);
    (void)DirectGraphics::drawAntiAliasingString(copy, *made, device, text, foreground.toARGB());
    // A foreground colour with alpha 0 draws no text, yet the new, blank texture still replaces
    // the old one.
    dropTexture();
    owned = true;
    texture = made.release();
    takeCellSize(*texture);
}

// An owned old texture is deleted here too, so swapping pictures never leaks.
void TextureComponent::setTexture(material::Texture* newTexture) {
    if (newTexture == texture) {
        // The texture stays in use, but deleting it is now left to the caller.
        owned = false;
        return;
    }
    dropTexture();
    owned = false;
    texture = newTexture;
    // Null empties the component and keeps its last width and height.
    if (texture) {
        takeCellSize(*texture);
    }
}

void TextureComponent::queueDraw(DirectGraphics* graphics) {
    if (texture) {
        // The queue keeps the pointer, so this texture has to live until flushSprites has run;
        // replacing an owned one in between would delete it too early.
        graphics->queueSprite(texture, x, y);
    }
}

void TextureComponent::draw(DirectGraphics* graphics) {
    if (texture) {
        graphics->drawSprite(texture, x, y);
    }
}

} // namespace llib::dxt::cmp
