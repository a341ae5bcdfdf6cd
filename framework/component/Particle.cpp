/*
 * Moves, spins, fades and shrinks one textured quad over a limited number of updates. setMotion,
 * setTexture and setFadeOut fill in fields that initialize has reset; then update works out the
 * position for this step and advances the sums for the next one, and draw hands the result to
 * DirectGraphics. exist_frame has to be set before setFadeOut, which derives the start of the fade
 * from it.
 */
#include "framework/component/Particle.h"

#include "foundation/excp/Exception.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

#include <algorithm>

namespace llib::dxt::cmp {

namespace {

std::int32_t clampAlpha(std::int32_t a) {
    return std::clamp(a, 0, 255);
}

} // namespace

Particle::~Particle() {
    if (ownsTexture) {
        delete texture;
    }
}

void Particle::initialize(float initialScale) {
    finished = false;
    ownsTexture = false;
    queued = true;
    startX = startY = 0;
    velocityX = velocityY = 0.0;
    accelerationX = accelerationY = 0.0;
    angle = 0;
    spin = 0;
    x = y = 0;
    travelX = travelY = 0.0;
    driftX = driftY = 0.0;
    driftStepX = driftStepY = 0.0;
    driftGrowthX = driftGrowthY = 0.0;
    alpha = 255;
    decre_alpha = 0;
    scale = initialScale;
    decre_scale = 0.0f;
    // A negative start keeps that fade off, since update first tests for >= 0.
    alphaFadeStart = -1;
    scaleFadeStart = -1;
    exist_frame = 30;
    count = 0;
    blendMode = DirectGraphics::BLEND_ADD;
    texture = nullptr;
}

void Particle::setMotion(std::int32_t newX, std::int32_t newY, double newVelocityX,
                         double newVelocityY, double newAccelerationX, double newAccelerationY) {
    startX = x = newX;
    startY = y = newY;
    velocityX = newVelocityX;
    velocityY = newVelocityY;
    accelerationX = newAccelerationX;
    accelerationY = newAccelerationY;
    travelX = newVelocityX;
    travelY = newVelocityY;
    // update advances these sums by the velocity and by driftGrowthX/Y. It does not read
    // accelerationX/Y, so changing those fields afterwards does not bend the path.
    driftX = driftGrowthX = newAccelerationX;
    driftY = driftGrowthY = newAccelerationY;
    driftStepX = newAccelerationX * 0.5;
    driftStepY = newAccelerationY * 0.5;
}

void Particle::setTexture(material::Texture* newTexture) {
    texture = newTexture;
    // A particle that is to delete its texture needs ownsTexture set after this call, not before.
    ownsTexture = false;
    if (texture) {
        texture->alpha = clampAlpha(alpha);
    }
}

void Particle::setFadeOut(float decreScale) {
    decre_scale = decreScale;
    decre_alpha = 10;
    // With the default exist_frame of 30 the fade starts at count 10, so updates 11 to 31 each
    // take 10 and alpha ends at 255 - 210 = 45, not at 0.
    alphaFadeStart = exist_frame - 20;
    if (alphaFadeStart < 0) {
        alphaFadeStart = -1;
        throw excp::IllegalArgumentException(u"α値減少残り時間が不正です。存在時間以下にしてくださ"
                                             u"い。：alpha_rest_frame < exist_frame");
    }
    scaleFadeStart = alphaFadeStart;
    if (decreScale > 1.0f) {
        throw excp::IllegalArgumentException(
            u"スケーリング値に不正なパラメータが指定されました。：decre_scale > 1.0f");
    }
    if (decreScale < 0.0f) {
        throw excp::IllegalArgumentException(
            u"スケーリング値に不正なパラメータが指定されました。：decre_scale < 0.0f");
    }
}

// After n updates the particle has been drawn at
// start + n x velocity + acceleration x (n^2 + 1) / 2, truncated: the
// drawn position is taken before the step, and the drift starts at one
// acceleration with a half-acceleration step.
bool Particle::update() {
    // Start 100, velocity 3 and acceleration 2 give 105, 111 and 119. Only the drawn value is
    // truncated; the sums stay in double, so no rounding builds up.
    x = static_cast<std::int32_t>(static_cast<double>(startX) + travelX + driftX);
    y = static_cast<std::int32_t>(static_cast<double>(startY) + travelY + driftY);
    angle += spin;
    travelX += velocityX;
    travelY += velocityY;
    driftStepX += driftGrowthX;
    driftStepY += driftGrowthY;
    driftX += driftStepX;
    driftY += driftStepY;
    if (alphaFadeStart >= 0 && count >= alphaFadeStart) {
        alpha = std::max(alpha - decre_alpha, 0);
    }
    if (scaleFadeStart >= 0 && count >= scaleFadeStart) {
        scale = std::max(scale - decre_scale, 0.0f);
    }
    if (count < exist_frame) {
        ++count;
        return false;
    }
    finished = true;
    return true;
}

void Particle::draw(DirectGraphics* graphics) {
    if (!texture) {
        return;
    }
    // The alpha sits on the texture, which other particles may share, so it is written again
    // before each draw.
    texture->alpha = clampAlpha(alpha);
    if (queued) {
        // The two calls take angle and blend mode in opposite places. Both are 32-bit integers, so
        // a swap would compile unnoticed.
        graphics->queueQuad(texture, angle, x, y, scale, scale, blendMode);
    } else {
        graphics->drawQuad(texture, blendMode, x, y, scale, scale, angle);
    }
}

} // namespace llib::dxt::cmp
