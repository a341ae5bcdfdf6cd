/*
 * Runs a timed power-up on a character: startLiberation arms a countdown, a shock wave and a start
 * animation, onAnimationWrap turns LIBERATING into LIBERATED, and think moves the counters on. The
 * stages hand over through shared fields: stepShock grows the wave and, when it is done, sets
 * auraCounter to 0, which lets stepAura run. A shock or aura counter of -1 is idle, and a
 * countdown of 0 is off. drawLiberation turns the resulting scales and alphas into pictures and
 * moves no counter. endLiberation and clearLiberation both stop the stages through
 * stopShockAndCountdown.
 */
#include "game/action/player/Liberator.h"

#include "foundation/util/MathUtil.h"
#include "framework/awt/Color.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"
#include "game/action/hud/FlowerGauge.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/scene/ActionScene.h"
#include "game/action/scene/SceneLink.h"

#include <algorithm>

namespace suiryo::action::player {

using llib::dxt::DirectGraphics;
using llib::dxt::material::Texture;
using llib::dxt::material::TextureHolder;

namespace {

// Stands for no position when both shockX and shockY hold it. The field defaults in the header
// repeat the value as a literal, so the two must stay equal.
constexpr std::int32_t kNoShock = -1000;
// Reached in steps of 2 on every second frame, so the aura takes 80 frames to come up fully.
constexpr std::int32_t kAuraAlphaLimit = 80;
// From 0, 33 steps give 0.99 and the 34th is cut to 1.
constexpr float kAuraCentreGrowth = 0.03f;
// The scale is 5 * log10(n): n = 39 gives about 7.96 and n = 40 about 8.01, which ends the wave.
constexpr float kShockScaleEnd = 8.0f;

// Queues a holder's texture additively with the holder's flips and alpha.
void queueHolder(DirectGraphics& graphics, TextureHolder& holder, std::int32_t angle,
                 std::int32_t x, std::int32_t y, float scaleX, float scaleY) {
    Texture* texture = holder.prepare();
    if (texture == nullptr) {
        return;
    }
    graphics.queueQuad(texture, angle, x, y, scaleX, scaleY, DirectGraphics::BLEND_ADD);
}

} // namespace

Liberator::Liberator() : obj::CharaObject(obj::KIND_PLAYER) {}

Liberator::~Liberator() = default;

llib::LString Liberator::shockWaveImage() {
    return u"image/liberate_shougekiha.ltx";
}
llib::LString Liberator::auraImage() {
    return u"image/aura.ltx";
}
llib::LString Liberator::auraCentreImage() {
    return u"image/aura_central.ltx";
}

void Liberator::onAnimationWrap() {
    // The start animation has run through once. The assignment replaces all flags, so nothing but
    // STANDING and LIBERATED survives it.
    if ((flags & obj::LIBERATING) != 0 && (flags & obj::ATTACKING) == 0) {
        flags = obj::STANDING | obj::LIBERATED;
    }
    obj::CharaObject::onAnimationWrap();
}

bool Liberator::hitTest(obj::ActionObject& other) {
    // Nothing touches the character during the start animation; once LIBERATED has replaced
    // LIBERATING, the normal test applies again.
    if ((flags & obj::LIBERATING) != 0) {
        return false;
    }
    return obj::ActionObject::hitTest(other);
}

bool Liberator::draw(DirectGraphics& graphics) {
    const bool drawn = obj::CharaObject::draw(graphics);
    drawLiberation(graphics);
    return drawn;
}

void Liberator::drawLiberation(DirectGraphics& graphics) {
    // Two layers of one holder: a large faint one and, 10 pixels lower, one of half the size that
    // is 50 stronger. At the limit their alphas are 80 and 130.
    if ((flags & obj::LIBERATED) != 0 && auraAnimation) {
        auraAnimation->flipHorizontal = facingRight;
        auraAnimation->alpha = auraAlpha;
        queueHolder(graphics, *auraAnimation, 0, screenX, screenY + 5, 1.2f, 1.2f);
        auraAnimation->alpha = auraAlpha + 50;
        queueHolder(graphics, *auraAnimation, 0, screenX, screenY + 15, 0.6f, 0.6f);
    }
    // Tied to the scale and not to LIBERATED, so the centre already swells during the start
    // animation. Setting the scale to 0 is what hides it.
    if (auraCentreScale > 0.0f && auraCentreAnimation) {
        auraCentreAnimation->alpha = 160;
        queueHolder(graphics, *auraCentreAnimation, rotation, screenX, screenY + 10,
                    auraCentreScale, auraCentreScale);
    }
    // The shock wave stays where the liberation started on the screen: a
    // flattened ring, half as high as it is wide.
    if (shockScale > 0.0f && !(shockX == kNoShock && shockY == kNoShock) && shockWaveAnimation) {
        queueHolder(graphics, *shockWaveAnimation, 0, shockX, shockY + 20, shockScale,
                    static_cast<float>(shockScale * 0.5));
    }
}

// Calls the pure virtual liberateImage, so it must not run from a base class constructor.
void Liberator::loadEffectHolders() {
    auraAnimation = makeHolder(auraImage());
    auraCentreAnimation = makeHolder(auraCentreImage());
    shockWaveAnimation = makeHolder(shockWaveImage());
    liberateAnimation = makeHolder(liberateImage());
}

void Liberator::loadAnimations() {
    loadEffectHolders();
    obj::CharaObject::loadAnimations();
}

void Liberator::preloadAll(platform::gfx::Device* device) {
    // The names come from the same virtual functions that loadEffectHolders uses, so an override
    // changes the preload and the holder together.
    cacheCells(device, auraImage(), 128, 128, 6, false);
    cacheWhole(device, auraCentreImage(), false);
    cacheWhole(device, shockWaveImage(), false);
    preloadLiberateTexture(device);
    obj::CharaObject::preloadAll(device);
}

void Liberator::die() {
    // Must run while flags still hold LIBERATED; Player::die therefore calls this before it
    // overwrites them.
    if ((flags & obj::LIBERATED) == 0) {
        return;
    }
    endLiberation();
    emptyFlowerGauge();
}

void Liberator::emptyFlowerGauge() {
    if (manager == nullptr) {
        return;
    }
    // The receiver's value and the gauge on the screen are separate copies, and either owner may
    // be absent, so each is checked on its own.
    if (manager->spiritReceiver != nullptr) {
        manager->spiritReceiver->flowerValue = 0;
    }
    SceneLink* link = manager->sceneLink;
    if (link != nullptr && link->scene != nullptr && link->scene->flowerGauge) {
        (void)link->scene->flowerGauge->setValue(0);
    }
}

bool Liberator::chooseSpecialAnimation(std::int32_t& flagsCopy) {
    // Both flags are needed, the pair that startLiberation sets. True tells the caller that the
    // choice is made.
    if ((flagsCopy & obj::STANDING) != 0 && (flagsCopy & obj::LIBERATING) != 0) {
        showHolder(liberateAnimation.get());
        framesPerCell = liberateFramesPerCell;
        return true;
    }
    return false;
}

void Liberator::think() {
    (void)stepPlayer();
    // Runs before stepShock, so an aura started by the wave's end takes its first step on the next
    // frame.
    stepAura();
    rotation += 1;
    if (rotation >= 360) {
        rotation = 0;
    }
    stepShock();
    // The countdown runs from startLiberation on, so the frames of the start animation are taken
    // out of liberationLength.
    if (liberationCountdown > 0) {
        --liberationCountdown;
        if (liberationCountdown == 0) {
            endLiberation();
            // The gauge took this frame's countdown before the decrease:
            // without this it would stay at 1 and the next liberation would
            // need 999 more.
            emptyFlowerGauge();
        }
    }
}

void Liberator::stepAura() {
    if (auraCounter < 0) {
        return;
    }
    ++auraCounter;
    // Every second frame moves the picture on and adds 2 to the alpha.
    if (auraCounter % 2 == 0) {
        if (auraAnimation && auraAnimation->texture) {
            (void)auraAnimation->advance(1);
        }
        auraAlpha = std::min(auraAlpha + 2, kAuraAlphaLimit);
    }
}

// The shock wave grows with the decimal logarithm of its age (single
// precision at each step) and fades from the start; it ends at 8 times its
// size (its 40th frame), when the aura starts.
void Liberator::stepShock() {
    if (shockCounter < 0) {
        return;
    }
    auraCentreScale = std::min(auraCentreScale + kAuraCentreGrowth, 1.0f);
    ++shockCounter;
    // The wait is given in cells of the start animation: 3 cells at 4 frames each hold the wave
    // back until shockCounter reaches 12.
    const std::int32_t delay = shockDelayCells * liberateFramesPerCell;
    if (shockCounter < delay) {
        return;
    }
    // The age counts from 1 because the logarithm of 0 has no finite value. Age 1 gives scale 0,
    // which drawLiberation skips.
    const std::int32_t n = shockCounter - delay + 1;
    const float r = llib::util::log10f(n);
    shockScale = static_cast<float>(r * 5.0);
    if (shockWaveAnimation) {
        // At age 10, r is 1, so the scale is 5 and the alpha 255. Before that the result lies
        // above 255; at age 39 it is down to 49.
        shockWaveAnimation->alpha = static_cast<std::int32_t>((1.0f - r) * 350.0) + 255;
    }
    if (shockScale >= kShockScaleEnd) {
        shockCounter = -1;
        shockScale = 0.0f;
        // Counter 0 wakes stepAura. auraCentreScale is left as it is, so the centre stays visible
        // until the liberation is stopped.
        auraCounter = 0;
    }
}

void Liberator::startLiberation() {
    shockX = screenX;
    shockY = screenY;
    auraCentreScale = 0.0f;
    // Grants a full skill gauge for the liberation; endLiberation takes it back if it is still
    // full.
    skillPoints = maxSkillPoints;
    auraAlpha = 0;
    rotation = 0;
    shockCounter = 0;
    // Keeps the aura waiting until stepShock has finished the wave.
    auraCounter = -1;
    flags = obj::STANDING | obj::LIBERATING;
    if (liberateAnimation) {
        // The wave's delay is counted in cells from the start, so the animation has to begin at
        // its first cell.
        liberateAnimation->frame = 0;
    }
    liberationCountdown = liberationLength;
}

void Liberator::endLiberation() {
    // A liberation ended while its shock wave still grows (a death soon
    // after the start) ends the wave too; it would otherwise bring the
    // aura centre back around a player who is no longer liberated.
    stopShockAndCountdown();
    flags &= ~obj::LIBERATED;
    // A full skill gauge is emptied and its timed refill starts.
    if (skillPoints >= maxSkillPoints) {
        // Subtracts instead of setting 0, so points above the maximum are kept. A gauge partly
        // spent by now is not touched at all.
        skillPoints -= maxSkillPoints;
        refillTicks = 0;
    }
}

// Unlike endLiberation this leaves the skill points alone: the restart
// refills them before it clears the liberation.
void Liberator::clearLiberation() {
    stopShockAndCountdown();
    auraAlpha = 0;
    rotation = 0;
}

void Liberator::stopShockAndCountdown() {
    shockX = kNoShock;
    shockY = kNoShock;
    auraCentreScale = 0.0f;
    shockScale = 0.0f;
    shockCounter = -1;
    auraCounter = -1;
    // With 0 here, think cannot end the same liberation a second time after a death has ended it.
    liberationCountdown = 0;
}

void Liberator::cacheCells(platform::gfx::Device* device, const llib::LString& name,
                           std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t count,
                           bool seeThrough) {
    auto* texture = new Texture();
    try {
        if (seeThrough) {
            (void)texture->readAutoSeeThrough(device, name, cellWidth, cellHeight, count);
        } else {
            (void)texture->readAnimation(device, name, cellWidth, cellHeight, count,
                                         llib::awt::Color(0u));
        }
    } catch (...) {
        // Nobody else owns the texture yet, so a failed read has to free it before the exception
        // goes on.
        delete texture;
        throw;
    }
    // Ownership passes to the cache only when registerTexture answers true; with no manager, or on
    // a refusal, the texture is freed here.
    if (manager == nullptr || !manager::registerTexture(name, *manager, texture)) {
        delete texture;
    }
}

void Liberator::cacheWhole(platform::gfx::Device* device, const llib::LString& name,
                           bool seeThrough) {
    auto* texture = new Texture();
    try {
        if (seeThrough) {
            (void)texture->readAutoSeeThrough(device, name);
        } else {
            (void)texture->read(device, name, llib::awt::Color(0u));
        }
    } catch (...) {
        delete texture;
        throw;
    }
    // Same ownership rule as in cacheCells.
    if (manager == nullptr || !manager::registerTexture(name, *manager, texture)) {
        delete texture;
    }
}

void Liberator::showHolder(TextureHolder* animation) {
    // A null holder leaves the current animation in place, and the one already showing is not set
    // again.
    if (animation != nullptr && holder != animation) {
        setAnimation(animation);
    }
}

} // namespace suiryo::action::player
