#pragma once

#include "game/action/obj/ActionObject.h"

#include <cstdint>
#include <memory>

namespace platform::gfx {
class Device;
}

namespace suiryo::action::item {

// What a defeated enemy leaves: it rises slowly until the spirit receiver
// pulls it in (while the player soaks) and absorbs its value.
class EvilSpirit final : public obj::ActionObject {
public:
    static constexpr std::int32_t FREE = 0;
    static constexpr std::int32_t ABSORBED = 2;

    explicit EvilSpirit(std::int32_t value);
    ~EvilSpirit() override;

    // Rises a pixel every second update; true once its value is used up.
    bool update() override;
    bool draw(obj::DirectGraphics& graphics) override;

    // The holder on the cached picture (alpha 255).
    void setUp();
    // Moves toward the target when it is within 300 pixels, faster when
    // closer, settling exactly on it.
    void homeTo(std::int32_t targetX, std::int32_t targetY);
    // One frame of absorption; the amount given.
    std::int32_t absorbStep();
    // Reads the spirit picture (32 x 32 cells, 16 frames, top-left key) into
    // the manager's cache.
    void preloadTexture(platform::gfx::Device* device);

    std::int32_t state = FREE;
    std::int32_t initialValue;
    std::int32_t value;
    std::int32_t rotation = 0;
    std::int32_t spiritCounter = 0;
    float spiritScale;
    std::unique_ptr<obj::TextureHolder> spiritPicture;
};

} // namespace suiryo::action::item
