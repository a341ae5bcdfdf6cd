/*
 * Gives the objects of the action scene their common frame step, collision test, drawing and
 * motion. tick() counts the frame and runs update() before it advances the picture, so an
 * animation chosen in update() already counts in that tick. The holder set by setAnimation() feeds
 * the advance, the cell sizes and the drawing, and may be null. Collisions use x and y, while
 * draw() uses screenX and screenY, which the motion methods leave alone.
 */
#include "game/action/obj/ActionObject.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"

namespace suiryo::action::obj {

// Drops the fraction toward zero, so a speed between -1 and 1 moves nothing.
std::int32_t truncated(float velocity) {
    return static_cast<std::int32_t>(velocity);
}

ActionObject::ActionObject(std::int32_t kind) : kind(kind) {}

ActionObject::~ActionObject() = default;

void ActionObject::onAnimationWrap() {}

void ActionObject::reset() {}

bool ActionObject::tick() {
    frameCounter += 1;
    const bool finished = update();
    if (holder != nullptr && animating) {
        if (skipNextAdvance) {
            skipNextAdvance = false;
            return finished;
        }
        if (frameCounter >= framesPerCell) {
            // A holder without a texture has no cells: the advance only
            // restarts the count.
            const bool wrapped = holder->texture != nullptr && holder->advance(1);
            // Cleared before the hook runs, so onAnimationWrap() sees a fresh count and may set
            // its own.
            frameCounter = 0;
            if (wrapped) {
                onAnimationWrap();
            }
        }
        return finished;
    }
    // Without a running animation nothing else here restarts the count, so it is kept from growing
    // without end.
    if (frameCounter > 9999) {
        frameCounter = 0;
    }
    return finished;
}

BoxRect ActionObject::placedRect(const HitBox& box) const {
    return box.mirrored(facingRight).placedAt(x, y);
}

// Not symmetric: this object's own blinking ends the test even for an item, while the other's
// blinking is ignored when this one is an item.
bool ActionObject::hitTest(ActionObject& other) {
    if ((flags & (BLINKING | REMOVED)) != 0) {
        return false;
    }
    // An item still meets a blinking player.
    if (kind != KIND_ITEM && (other.flags & BLINKING) != 0) {
        return false;
    }
    for (const HitBox& mine : hitBoxes) {
        const BoxRect a = placedRect(mine);
        for (const HitBox& theirs : other.hitBoxes) {
            if (a.overlaps(other.placedRect(theirs))) {
                return true;
            }
        }
    }
    return false;
}

void ActionObject::setAnimation(TextureHolder* newHolder) {
    holder = newHolder;
    // A picture that is missing from the cache shows nothing.
    const Texture* texture = newHolder != nullptr ? newHolder->texture : nullptr;
    halfWidth = texture != nullptr ? texture->getCellWidth() >> 1 : 0;
    halfHeight = texture != nullptr ? texture->getCellHeight() >> 1 : 0;
}

std::int32_t ActionObject::cellWidth() const {
    return holder != nullptr && holder->texture != nullptr ? holder->texture->getCellWidth() : 0;
}

std::int32_t ActionObject::cellHeight() const {
    return holder != nullptr && holder->texture != nullptr ? holder->texture->getCellHeight() : 0;
}

bool ActionObject::draw(DirectGraphics& graphics) {
    if (holder == nullptr) {
        return false;
    }
    Texture* texture = holder->prepare();
    if (texture == nullptr) {
        return false;
    }
    if ((flags & BLINKING) != 0) {
        texture->setAlpha(150);
    }
    // Uses the same flag that mirrors the hit boxes in placedRect(), so picture and boxes turn
    // together.
    texture->setFlip(false, facingRight);
    graphics.drawSprite(texture, 0, screenX, screenY, 1.0f, 1.0f, texture->getCellWidth() / 2,
                        texture->getCellHeight() / 2, 0xFFFFFFFFu);
    return true;
}

void ActionObject::moveHorizontally() {
    // The extra speed becomes a lasting part of vx; clearing it afterwards keeps it from being
    // added again on the next call.
    vx += extraVx;
    x += truncated(vx);
    extraVx = 0.0f;
}

void ActionObject::applyGravity() {
    if (!noGravity) {
        // The factors are single-precision constants widened to double; the
        // sum is stored back in single precision.
        const double factor =
            (flags & HIT) != 0 ? static_cast<double>(0.05f) : static_cast<double>(0.1f);
        accelY = static_cast<float>(static_cast<double>(accelY) +
                                    static_cast<double>(gravityLevel) *
                                        static_cast<double>(gravityScale) * factor);
    }
    // accelY is applied even with noGravity, then cleared, so it acts for one call. With
    // gravityLevel 5, gravityScale 1 and no HIT, vy grows by 0.5 a call: from rest y stays put on
    // the first and moves 1 on the second. The limit keeps a step within 20 pixels.
    vy += accelY;
    if (vy > 20.0f) {
        vy = 20.0f;
    } else if (vy < -20.0f) {
        vy = -20.0f;
    }
    y += truncated(vy);
    accelY = 0.0f;
}

} // namespace suiryo::action::obj
