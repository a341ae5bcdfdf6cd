#pragma once

#include "framework/component/TextureComponent.h"

namespace llib::dxt::cmp {

// A texture component with a second, "selected" look, shown while
// `selected` is set. Unlike its base it draws nothing while invisible.
class SelectComponent : public TextureComponent {
public:
    SelectComponent() = default;
    ~SelectComponent() override;

    // The selected texture's alpha; -1 without one.
    std::int32_t getAlpha() override;
    // Clamped to 0-255, given to both textures.
    void setAlpha(std::int32_t alpha) override;
    void queueDraw(DirectGraphics* graphics) override;
    void draw(DirectGraphics* graphics) override;

    void loadSelectedImage(platform::gfx::Device* device, const LString& path);
    void setSelectedTexture(material::Texture* texture);
    void setTexturesOwned() { owned = ownedSelected = true; }
    // One picture with both looks: normal above and selected below when
    // vertical (even height), else side by side (even width).
    void readSplitImage(platform::gfx::Device* device, const LString& path, bool vertical);

    bool ownedSelected = false;
    bool selected = false;
    material::Texture* selectedTexture = nullptr;

private:
    void dropSelectedTexture();
    material::Texture* current() const { return selected ? selectedTexture : texture; }
};

} // namespace llib::dxt::cmp
