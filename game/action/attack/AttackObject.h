#pragma once

#include "foundation/string/LString.h"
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

// An attack area: made by its attacker (usually inactive, BLINKING set),
// handed to the object manager, stepped once per frame and tested against
// the characters of the other side. A hit shows a spark midway between the
// attack and its victim and plays the attack's sound; unless the attack
// pierces the manager then deletes it.
class AttackObject : public ActionObject {
public:
    explicit AttackObject(std::int32_t kind);
    ~AttackObject() override;

    // Moves (unless frozen), then finished = isFinished, or off screen.
    bool update() override;
    void onAnimationWrap() override;
    bool hitTest(ActionObject& other) override;
    // A holder of the attack's own on the given holder's texture.
    void setAnimation(TextureHolder* holder) override;
    void reset() override;
    bool draw(DirectGraphics& graphics) override;
    // A spark midway toward the victim's centre, into the manager's effects.
    virtual void showHitEffect(std::int32_t targetX, std::int32_t targetY);
    virtual bool isFinished();
    // The picture of the attack's own animation; empty when it has none.
    virtual llib::LString imageName();

    // Makes the spark at (sparkX, sparkY) and plays the sound.
    void placeHitEffect(std::int32_t sparkX, std::int32_t sparkY);
    // The spark picture: a holder of the attack's own on the given holder's
    // texture, so the spark outlives the maker whose holder was given.
    void setSpark(const TextureHolder* picture);

    bool piercing = false;
    std::int32_t damage = 0;
    std::int32_t knockX = 5;
    std::int32_t knockY = 10;
    // Negative: the victim's own stun length.
    std::int32_t stun = 0;
    std::unique_ptr<TextureHolder> ownHolder;
    // The hit-spark picture; points at sparkHolder once setSpark ran.
    TextureHolder* spark = nullptr;
    std::unique_ptr<TextureHolder> sparkHolder;
    llib::sound::ISound* sound = nullptr;
};

// Halfway from `from` toward `to`: the distance halved by a right shift of
// its magnitude, so an odd distance is shortened toward `from`.
std::int32_t halfwayToward(std::int32_t from, std::int32_t to);

} // namespace suiryo::action::attack
