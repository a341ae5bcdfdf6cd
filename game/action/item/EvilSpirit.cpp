/*
 * Moves, draws and drains the spirit a defeated enemy leaves. Its value drives everything:
 * absorbStep takes a part of it, the drawn scale follows what is left, and update reports the
 * spirit finished at zero or below. The manager must be set before preloadTexture and setUp, since
 * the first stores the picture in the manager's cache and the second looks it up there under the
 * same name.
 */
#include "game/action/item/EvilSpirit.h"

#include "foundation/util/MathUtil.h"
#include "foundation/util/TrigonometricalFunctionList.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"
#include "game/action/manager/ObjectManager.h"

namespace suiryo::action::item {

using llib::dxt::DirectGraphics;
using llib::dxt::material::Texture;
using llib::dxt::material::TextureHolder;
using llib::util::TrigonometricalFunctionList;

namespace {

const char16_t* const kPictureName = u"image/evil_sprit.ltx";
constexpr std::int64_t kPullRangeSquared = 90000; // 300 pixels
constexpr std::int32_t kCounterWrap = 10000;

// One axis of the pull: a spirit that reaches or passes its target (or
// already stands on its axis) settles exactly on it.
std::int32_t settle(std::int32_t before, std::int32_t after, std::int32_t target) {
    if (before == target) {
        return target;
    }
    if (before < target ? after >= target : after <= target) {
        return target;
    }
    return after;
}

} // namespace

// A value of 50 is drawn at full size, 25 at half size and 100 at double size.
EvilSpirit::EvilSpirit(std::int32_t spiritValue)
    : obj::ActionObject(obj::KIND_EVIL_SPIRIT), initialValue(spiritValue), value(spiritValue),
      spiritScale(static_cast<float>(spiritValue / 50.0)) {}

EvilSpirit::~EvilSpirit() = default;

void EvilSpirit::setUp() {
    // The holder is made even when the cache has no picture; update then skips the animation.
    spiritPicture = std::make_unique<TextureHolder>(false);
    Texture* texture = manager ? manager::findTexture(kPictureName, *manager) : nullptr;
    if (texture != nullptr) {
        spiritPicture->setTexture(texture);
    }
    spiritPicture->alpha = 255;
}

bool EvilSpirit::update() {
    ++spiritCounter;
    if (spiritCounter % 2 == 0) {
        --y;
    }
    // An absorbed spirit spins 5 a step instead of animating; absorbStep holds its picture on
    // frame 0. A free one moves to its next frame every fourth update.
    if (state == ABSORBED) {
        rotation += 5;
    } else if (spiritCounter % 4 == 0 && spiritPicture && spiritPicture->texture) {
        (void)spiritPicture->advance(1);
    }
    if (rotation >= 360) {
        rotation -= 360;
    }
    // 10000 divides by both 2 and 4, so the wrap to 0 disturbs neither the rise nor the animation
    // rhythm.
    if (spiritCounter >= kCounterWrap) {
        spiritCounter = 0;
    }
    return value <= 0;
}

bool EvilSpirit::draw(DirectGraphics& graphics) {
    if (!spiritPicture) {
        return false;
    }
    Texture* texture = spiritPicture->prepare();
    if (texture == nullptr) {
        return false;
    }
    graphics.drawSprite(texture, rotation, screenX, screenY, spiritScale, spiritScale,
                        texture->getCellWidth() / 2, texture->getCellHeight() / 2, 0xFFFFFFFFu);
    return true;
}

void EvilSpirit::homeTo(std::int32_t targetX, std::int32_t targetY) {
    const std::int32_t dx = targetX - x;
    const std::int32_t dy = targetY - y;
    const std::int32_t direction = llib::util::getDirection(dx, dy);
    const std::int64_t d2 = static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy;
    if (d2 > kPullRangeSquared) {
        return;
    }
    // Up to 5 pixels an axis per frame, faster the closer it is.
    const double speed = (1.0 - static_cast<double>(d2) / 90000.0) * 5.0;
    // At 150 pixels the speed is (1 - 22500 / 90000) * 5 = 3.75, and a target straight to the
    // right moves x by 3, as the cast drops the fraction. Near the edge of the range the speed is
    // below 1 and the spirit does not move at all.
    const std::int32_t oldX = x;
    const std::int32_t oldY = y;
    x += static_cast<std::int32_t>(
        static_cast<double>(TrigonometricalFunctionList::cos(direction)) * speed);
    y += static_cast<std::int32_t>(
        static_cast<double>(TrigonometricalFunctionList::sin(direction)) * speed);
    // Each axis settles on its own, so a step longer than the remaining distance cannot make the
    // spirit swing back and forth around the target.
    x = settle(oldX, x, targetX);
    y = settle(oldY, y, targetY);
}

std::int32_t EvilSpirit::absorbStep() {
    state = ABSORBED;
    std::int32_t amount = 1;
    if (value > 50) {
        // Large spirits drain faster: a value of 120 gives a root of 2, so 4 is taken and 116
        // stays. Below 100 the step is 1.
        const auto root = static_cast<std::int32_t>(value / 50.0);
        amount = root * root;
    }
    value -= amount;
    spiritScale = static_cast<float>(value / 50.0);
    if (spiritPicture) {
        spiritPicture->frame = 0;
    }
    return amount;
}

void EvilSpirit::preloadTexture(platform::gfx::Device* device) {
    auto* texture = new Texture();
    try {
        (void)texture->readAutoSeeThrough(device, kPictureName, 32, 32, 16);
    } catch (...) {
        delete texture;
        throw;
    }
    // A texture the cache did not take still belongs to this method and is deleted here.
    if (manager == nullptr || !manager::registerTexture(kPictureName, *manager, texture)) {
        delete texture;
    }
}

} // namespace suiryo::action::item
