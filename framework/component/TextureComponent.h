#pragma once

#include "foundation/string/LString.h"
#include "framework/graphics/LFont.h"
#include "framework/window/LComponent.h"

#include <cstdint>

namespace platform::gfx {
class Device;
}

namespace llib::dxt {
class DirectGraphics;
namespace material {
class Texture;
}
} // namespace llib::dxt

namespace llib::dxt::cmp {

// One picture or one text at a position. The component deletes its texture
// when it made it (loadImage, setText), never one handed to it (setTexture).
class TextureComponent : public awt::BaseComponent {
public:
    TextureComponent();
    ~TextureComponent() override;

    // The texture's alpha; -1 without a texture.
    virtual std::int32_t getAlpha();
    // Clamped to 0-255; nothing without a texture.
    virtual void setAlpha(std::int32_t alpha);
    // Reads the picture with no colour key and takes its cell size.
    // FileNotFoundException and the readers' exceptions pass on.
    virtual void loadImage(platform::gfx::Device* device, const LString& path);
    // A text texture in the component's font and foreground colour.
    virtual void setText(platform::gfx::Device* device, const LString& text);
    // At (x, y), scale 1, white; neither looks at `visible`.
    virtual void queueDraw(DirectGraphics* graphics);
    virtual void draw(DirectGraphics* graphics);

    void setTexture(material::Texture* texture);
    material::Texture* getTexture() const { return texture; }

    bool owned = false;
    material::Texture* texture = nullptr;

protected:
    // Deletes the texture when owned; the pointer is cleared either way.
    void dropTexture();
    void takeCellSize(const material::Texture& source);
};

} // namespace llib::dxt::cmp
