#pragma once

#include <cstdint>
#include <memory>

namespace platform::gfx {
class Device;
}

namespace llib::dxt {
class DirectGraphics;
namespace material {
class Texture;
}
} // namespace llib::dxt

namespace suiryo::action::hud {

// The thin life bar shown above an enemy while it is being hit: red for the
// whole width, yellow for the part of the life that is left. One display is
// shared by every enemy of a stage (the object manager owns it).
class EnemyLifeDisplay {
public:
    EnemyLifeDisplay();
    virtual ~EnemyLifeDisplay();
    EnemyLifeDisplay(const EnemyLifeDisplay&) = delete;
    EnemyLifeDisplay& operator=(const EnemyLifeDisplay&) = delete;

    // The two 1 x 1 textures, yellow 0xFFFFFF00 and red 0xFFFF0000.
    void create(platform::gfx::Device* device);
    // A one-pixel bar: left = centreX - width / 2, top = topY. Restores the
    // context's centred flag. Nothing before create or for a maximum of 0 or
    // less.
    void draw(llib::dxt::DirectGraphics* graphics, std::int32_t centreX, std::int32_t topY,
              std::int32_t width, std::int32_t life, std::int32_t maximumLife);

    std::unique_ptr<llib::dxt::material::Texture> yellowTexture;
    std::unique_ptr<llib::dxt::material::Texture> redTexture;
};

} // namespace suiryo::action::hud
