#pragma once

#include <cstdint>

namespace llib::dxt::material {

class Texture;

// One user's view of a shared Texture: its own flips, alpha and frame,
// pushed into the texture by prepare() just before each draw.
struct TextureHolder {
    explicit TextureHolder(bool owned);
    ~TextureHolder();
    TextureHolder(const TextureHolder&) = delete;
    TextureHolder& operator=(const TextureHolder&) = delete;

    // Remembers the texture and takes over its flips, alpha and frame.
    void setTexture(Texture* t);
    void setFlipHorizontal(bool on) { flipHorizontal = on; }
    // A negative step restarts at frame 0; true when the frame wrapped. Needs
    // a texture.
    bool advance(std::int32_t steps);
    // The texture showing this user's state, or null without a texture.
    Texture* prepare();

    bool owned;
    bool flipHorizontal = false;
    bool flipVertical = false;
    std::int32_t alpha = 255;
    std::int32_t frame = 0;
    Texture* texture = nullptr;
};

} // namespace llib::dxt::material
