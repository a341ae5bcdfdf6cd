/*
 * Draws sprites through a platform sprite object, either at once or from a queue. startSprite
 * opens a batch, drawSprite works out scale, centre, rotation and position for one cell and
 * submits it, and endSprite closes the batch and releases the sprite. queueSprite stores the
 * arguments with a copy of the texture's flips and alpha, and flushSprites later replays the
 * records through drawSprite in a batch of its own. The centred flag, used by both paths, decides
 * whether (x, y) places the cell's corner or its given centre point.
 */
#include "framework/graphics/DirectGraphics.h"

#include "foundation/excp/Exception.h"
#include "foundation/util/LMessageBox.h"
#include "foundation/util/TrigonometricalFunctionList.h"
#include "framework/graphics/ImageSurface.h"
#include "framework/graphics/SpriteNotBeginException.h"
#include "framework/graphics/Texture.h"

namespace llib::dxt {

using material::Texture;
using platform::gfx::BlendPreset;

DirectGraphics::DirectGraphics(platform::gfx::Device* d) : font(23, u"default"), device(d) {
    backBuffer = device->getBackBuffer();
    if (backBuffer == nullptr) {
        util::LMessageBox::error(u"DirectGraphics.DirectGraphics()", u"バックバッファ取得失敗。");
    }
    util::TrigonometricalFunctionList::initialize();
    setOwnerSize();
    setFont(font);
}

DirectGraphics::~DirectGraphics() {
    // A sprite is left here only if its batch was not ended, since endSprite releases it.
    if (sprite) {
        sprite->onLostDevice();
    }
}

void DirectGraphics::setOwnerSize() {
    const platform::gfx::Surface* buffer = device->getBackBuffer();
    if (buffer == nullptr) {
        util::LMessageBox::alert(u"バックバッファの取得失敗…(DirectGraphics::setOwnerSize)");
        return;
    }
    ownerWidth = buffer->width();
    ownerHeight = buffer->height();
}

// The context's font only ever described a device font that nothing draws
// with, so no font is opened for it here.
void DirectGraphics::setFont(const awt::LFont& f) {
    // The constructor passes the member itself, which needs no copy.
    if (&f != &font) {
        font = f;
    }
}

void DirectGraphics::startSprite() {
    sprite = device->createSprite();
    if (!sprite) {
        util::LMessageBox::error(u"DirectGraphics::startSprite()", u"スプライト作成失敗。");
        return;
    }
    sprite->onLostDevice();
    sprite->begin();
    // Set last, so that drawSprite accepts calls only once begin has run.
    spriteBegun = true;
}

void DirectGraphics::endSprite() {
    if (sprite) {
        sprite->onLostDevice();
        sprite->end();
    }
    spriteBegun = false;
    if (sprite) {
        sprite->onLostDevice();
        sprite.reset();
    }
}

void DirectGraphics::drawSprite(Texture* texture, std::int32_t angle, std::int32_t x,
                                std::int32_t y, float scaleX, float scaleY, std::int32_t centreX,
                                std::int32_t centreY, std::uint32_t colour) {
    if (!spriteBegun) {
        throw material::SpriteNotBeginException();
    }
    if (texture == nullptr) {
        throw excp::NullPointerException();
    }
    // Unlike a null texture, one that holds no image is skipped without an exception.
    if (!sprite || !texture->texture) {
        return;
    }
    const platform::gfx::Rect source = texture->getSourceRect();
    platform::gfx::Vec2 scaling{scaleX, scaleY};
    platform::gfx::Vec2 rotationCentre{0.0f, 0.0f};
    platform::gfx::Vec2 translation{static_cast<float>(x), static_cast<float>(y)};
    // A flip mirrors the scale and moves the cell back by its (unscaled) width.
    if (texture->flipHorizontal) {
        // At scale 1 a cell 32 wide drawn at x = 100 starts from 132 and runs back to 100,
        // covering the same pixels as without the flip.
        translation.x = static_cast<float>(x + texture->cellWidth);
        scaling.x = -scaleX;
    }
    if (texture->flipVertical) {
        translation.y = static_cast<float>(y + texture->cellHeight);
        scaling.y = -scaleY;
    }
    if (centred) {
        // The cell's point (centreX, centreY) lands on (x, y) and the
        // rotation turns about it.
        const float hx = texture->flipHorizontal ? -1.0f : 1.0f;
        const float hy = texture->flipVertical ? -1.0f : 1.0f;
        // This replaces the flip's translation from above. With x = 100, scale 2 and centreX 16
        // the centre is 32 and the translation 68; flipped they are -32 and 132. Either way a cell
        // 32 wide covers 68 to 132.
        rotationCentre = {scaleX * static_cast<float>(centreX) * hx,
                          scaleY * static_cast<float>(centreY) * hy};
        translation = {static_cast<float>(x) - rotationCentre.x,
                       static_cast<float>(y) - rotationCentre.y};
    }
    // The texture's alpha replaces the one in the colour. At 255 the colour's own alpha stays in
    // force.
    if (texture->alpha < 255) {
        colour = (colour & 0x00FFFFFFu) | material::packedAlpha(texture->alpha) << 24;
    }
    // Sprites turn the other way from quads: the angle is taken from 360,
    // the remainder keeping the angle's sign (so -30 gives 390 degrees). A
    // whole turn is no turn: 360 x 0.017453292 in float is not 2 pi, and
    // its sine of 1.7e-7 would move every corner off the pixel grid and
    // send each unturned sprite down the rasteriser's slowest path.
    const std::int32_t turn = angle % 360;
    const float rotation = turn == 0 ? 0.0f : static_cast<float>(360 - turn) * 0.017453292f;
    sprite->draw(*texture->texture, source, scaling, rotationCentre, rotation, translation, colour);
}

void DirectGraphics::drawSprite(Texture* texture, std::int32_t x, std::int32_t y) {
    drawSprite(texture, x, y, 1.0f, 1.0f);
}

void DirectGraphics::drawSprite(Texture* texture, std::int32_t x, std::int32_t y, float scale) {
    drawSprite(texture, x, y, scale, scale);
}

void DirectGraphics::drawSprite(Texture* texture, std::int32_t x, std::int32_t y, float scaleX,
                                float scaleY) {
    // Checked here as well because the cell size is read before the full overload can test the
    // pointer.
    if (texture == nullptr) {
        throw excp::NullPointerException();
    }
    drawSprite(texture, 0, x, y, scaleX, scaleY, texture->cellWidth >> 1, texture->cellHeight >> 1,
               0xFFFFFFFFu);
}

void DirectGraphics::drawSprite(Texture* texture, float scaleX, float scaleY) {
    // The argument types choose this overload: two floats scale the sprite at (0, 0), while two
    // integers place it unscaled at that position.
    drawSprite(texture, 0, 0, scaleX, scaleY);
}

void DirectGraphics::drawRotatedSprite(Texture* texture, std::int32_t angle, std::int32_t x,
                                       std::int32_t y) {
    drawRotatedSprite(texture, angle, x, y, 1.0f);
}

void DirectGraphics::drawRotatedSprite(Texture* texture, std::int32_t angle, std::int32_t x,
                                       std::int32_t y, float scale) {
    if (texture == nullptr) {
        throw excp::NullPointerException();
    }
    // The half-cell centre counts only while centred is set; otherwise drawSprite ignores it and
    // passes a rotation centre of (0, 0).
    drawSprite(texture, angle, x, y, scale, scale, texture->cellWidth >> 1,
               texture->cellHeight >> 1, 0xFFFFFFFFu);
}

void DirectGraphics::queueSprite(Texture* texture, std::int32_t x, std::int32_t y, float scaleX,
                                 float scaleY, std::int32_t centreX, std::int32_t centreY,
                                 std::uint32_t colour) {
    if (texture == nullptr) {
        throw excp::NullPointerException();
    }
    // Flips, alpha and centred are copied because the same texture may be queued again with other
    // values before the flush. The texture itself is kept by pointer and must outlive the queue.
    // The literal 0 is the angle: sprites queued here are not rotated.
    spriteQueue.push_back({texture, texture->flipHorizontal, texture->flipVertical, texture->alpha,
                           x, y, scaleX, scaleY, 0, centreX, centreY, colour, centred});
}

void DirectGraphics::queueSprite(Texture* texture, std::int32_t x, std::int32_t y) {
    queueScaledSprite(texture, x, y, 1.0f, 1.0f);
}

void DirectGraphics::queueScaledSprite(Texture* texture, std::int32_t x, std::int32_t y,
                                       float scaleX, float scaleY) {
    if (texture == nullptr) {
        throw excp::NullPointerException();
    }
    queueSprite(texture, x, y, scaleX, scaleY, texture->cellWidth >> 1, texture->cellHeight >> 1,
                0xFFFFFFFFu);
}

void DirectGraphics::flushSprites() {
    // This replaces any batch already open, and endSprite below clears spriteBegun, so immediate
    // drawing needs a new startSprite after a flush.
    startSprite();
    for (const SpriteDrawRecord& r : spriteQueue) {
        // drawSprite takes these values from the member and the texture, not from arguments, so
        // they are put back before each call. They are not restored afterwards: centred and each
        // texture keep the values of their last record.
        centred = r.centred;
        r.texture->alpha = static_cast<std::int32_t>(material::packedAlpha(r.alpha));
        r.texture->flipHorizontal = r.flipHorizontal;
        r.texture->flipVertical = r.flipVertical;
        drawSprite(r.texture, r.angle, r.x, r.y, r.scaleX, r.scaleY, r.centreX, r.centreY,
                   r.colour);
    }
    // Emptied once all records are drawn, so that the next flush does not draw them again.
    spriteQueue.clear();
    endSprite();
}

} // namespace llib::dxt
