#pragma once

#include "game/action/obj/ActionObject.h"

#include <cstdint>
#include <memory>

namespace llib::sound {
class ISound;
} // namespace llib::sound

namespace suiryo::action::attack {

using obj::ActionObject;
using obj::DirectGraphics;
using obj::Texture;
using obj::TextureHolder;

// A holder of the caller's own on the picture's texture, with the picture's
// flips, alpha and frame; an empty holder when the picture has no texture.
std::unique_ptr<TextureHolder> holderOn(const TextureHolder* picture);

// A hit spark in the manager's effect list.
class AttackEffect : public ActionObject {
public:
    AttackEffect();
    ~AttackEffect() override;

    // age += 1 (back to 0 past 100000); finished = step.
    bool update() override;
    virtual bool step() = 0;
    // A holder of the effect's own on the given holder's texture: the
    // textures live in the stage's cache (or with the player), while the
    // attack and the enemy that made it may be deleted first.
    void setSpark(const TextureHolder* picture);

    std::int32_t age = 0;
    // The picture drawn; points at sparkHolder once setSpark ran.
    TextureHolder* spark = nullptr;
    std::unique_ptr<TextureHolder> sparkHolder;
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
