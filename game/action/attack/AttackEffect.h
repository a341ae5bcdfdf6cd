#pragma once

#include "game/action/obj/ActionObject.h"

#include <cstdint>

namespace llib::sound {
class ISound;
} // namespace llib::sound

namespace suiryo::action::attack {

using obj::ActionObject;
using obj::DirectGraphics;
using obj::Texture;
using obj::TextureHolder;

// A hit spark in the manager's effect list.
class AttackEffect : public ActionObject {
public:
    AttackEffect();

    // age += 1 (back to 0 past 100000); finished = step.
    bool update() override;
    virtual bool step() = 0;

    std::int32_t age = 0;
    TextureHolder* spark = nullptr;
    llib::sound::ISound* sound = nullptr;
};

// A spark that grows and fades over 15 updates, drawn additively.
class ExpandEffect final : public AttackEffect {
public:
    ExpandEffect() = default;

    bool step() override;
    bool draw(DirectGraphics& graphics) override;

    std::int32_t alpha = 255;
    std::int32_t alphaStep = 17;
    float scale = 1.0f;
    float scaleStep = 0.13333334f;
};

} // namespace suiryo::action::attack
