#pragma once

#include "game/action/obj/ActionObject.h"

#include <cstdint>
#include <vector>

namespace llib::dxt::cmp {
struct Particle;
}

namespace suiryo::action::item {

// The absorbing effect beside the player. Its flags are SOAKING while the
// player soaks and 0 otherwise; its flower value (0 to 1000) is the flower
// gauge. It shows (its piece and rising particles) only while absorbing.
class EvilSpiritReceiver final : public obj::ActionObject {
public:
    static constexpr std::int32_t kFullFlower = 1000;

    EvilSpiritReceiver();
    ~EvilSpiritReceiver() override;

    // Emits and steps the particles; never finished.
    bool update() override;
    bool draw(obj::DirectGraphics& graphics) override;

    // Frames since absorbing last began; -1 off.
    std::int32_t effectCounter = -1;
    std::int32_t flowerValue = 0;
    // Owned; read by the manager's create.
    obj::Texture* pieceTexture = nullptr;
    std::vector<llib::dxt::cmp::Particle*> particles;
};

} // namespace suiryo::action::item
