#pragma once

#include "game/action/obj/HitBox.h"
#include "game/action/obj/ObjectFlags.h"

#include <cstdint>
#include <vector>

namespace llib::dxt {
class DirectGraphics;
namespace material {
class Texture;
struct TextureHolder;
} // namespace material
} // namespace llib::dxt

namespace suiryo::action::manager {
class ObjectManager;
} // namespace suiryo::action::manager

namespace suiryo::action::obj {

using llib::dxt::DirectGraphics;
using llib::dxt::material::Texture;
using llib::dxt::material::TextureHolder;

// Everything that lives in an action stage: characters, attack areas, hit
// sparks, items, spirits and the spirit receiver. The object manager owns
// them, steps each once per frame and draws them at their screen positions.
// Positions are integer pixels of the centre; velocities are floats, applied
// truncated toward zero.
class ActionObject {
public:
    explicit ActionObject(std::int32_t kind);
    virtual ~ActionObject();
    ActionObject(const ActionObject&) = delete;
    ActionObject& operator=(const ActionObject&) = delete;

    // One frame of behaviour; true when the object is finished and the
    // manager is to delete it.
    virtual bool update() = 0;
    // The current animation has wrapped to its first cell.
    virtual void onAnimationWrap();
    // Whether a box of this object overlaps a box of the other (strictly),
    // skipping inactive and removed objects.
    virtual bool hitTest(ActionObject& other);
    // Makes the holder current; the half sizes follow its texture's cell. A
    // holder without a texture shows nothing and gives half sizes of 0.
    virtual void setAnimation(TextureHolder* holder);
    virtual void reset();
    // Draws the current cell centred at the screen position; false when
    // there is nothing to show.
    virtual bool draw(DirectGraphics& graphics);

    // The frame step: counts the frame, runs update, then advances the
    // animation cell when it is due. Returns update's result.
    bool tick();

    // The box mirrored by this object's facing and placed at its centre.
    BoxRect placedRect(const HitBox& box) const;
    // The current picture's cell width and height (0 without one).
    std::int32_t cellWidth() const;
    std::int32_t cellHeight() const;

    std::int32_t kind;
    std::int32_t flags = 0;
    manager::ObjectManager* manager = nullptr;
    bool facingRight = false;
    bool noGravity = false;
    // While set the manager does not step a character, and attacks and
    // items skip their own movement.
    bool frozen = false;
    bool animating = true;
    bool skipNextAdvance = true;
    std::int32_t frameCounter = 0;
    std::int32_t framesPerCell = 5;
    std::int32_t screenX = 0;
    std::int32_t screenY = 0;
    std::int32_t gravityLevel = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float vx = 0.0f;
    float vy = 0.0f;
    float extraVx = 0.0f;
    float accelY = 0.0f;
    float gravityScale = 0.0f;
    std::int32_t halfWidth = 0;
    std::int32_t halfHeight = 0;
    TextureHolder* holder = nullptr;
    std::vector<HitBox> hitBoxes;

    // Gravity and the vertical move shared by characters and attacks:
    // accelY gathers gravityLevel x gravityScale x 0.1 (0.05 while HIT)
    // unless noGravity; vy gains accelY, is clamped to +-20 and moves y
    // truncated; accelY is then zeroed.
    void applyGravity();
    // vx gains extraVx, x moves by trunc(vx), extraVx is zeroed.
    void moveHorizontally();
};

// trunc toward zero of a velocity, as every move applies it.
std::int32_t truncated(float velocity);

} // namespace suiryo::action::obj
