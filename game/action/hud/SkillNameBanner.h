#pragma once

#include <cstdint>

namespace llib::dxt {
class DirectGraphics;
namespace material {
class Texture;
}
} // namespace llib::dxt

namespace suiryo::action::hud {

// The name of a skill shown when it starts: it holds at (x, y) for 61
// updates, then slides right 2 px an update while it fades out. The picture
// belongs to the stage's texture cache; the banner only points at it.
class SkillNameBanner {
public:
    static constexpr std::int32_t OFF = 0;
    static constexpr std::int32_t STARTING = 1;
    static constexpr std::int32_t HOLDING = 2;
    static constexpr std::int32_t SLIDING = 3;

    // Shows the picture from its first frame (offset, counter 0, alpha 255);
    // null hides the banner.
    void start(llib::dxt::material::Texture* picture);
    void update();
    // Not centred; restores the context's centred flag.
    void draw(llib::dxt::DirectGraphics* graphics);

    std::int32_t x = 125;
    std::int32_t y = 105;
    std::int32_t offset = 0;
    std::int32_t state = OFF;
    std::int32_t counter = 0;
    std::int32_t alpha = 255;
    llib::dxt::material::Texture* texture = nullptr;
};

} // namespace suiryo::action::hud
