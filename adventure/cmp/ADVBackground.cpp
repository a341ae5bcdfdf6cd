/*
 * Shows a background picture and runs one effect on it, either a shake of the current picture or a
 * fade to the next one. Each picture has a flag that says whether it is owned, while the effect
 * only borrows a texture pointer. Bit 1 of mode draws the current picture and bit 2 the effect.
 * Once the effect ends, update() moves the next picture into the current place.
 */
#include "adventure/cmp/ADVBackground.h"

#include "foundation/excp/Exception.h"

namespace lae::adv::cmp {

using llib::excp::Exception;
using llib::excp::NullPointerException;

namespace {
const char16_t* const kNoEffect = u"エフェクトが設定されていません。";
}

ADVBackground::~ADVBackground() {
    // The effect borrows one of the pictures, so it goes before they are deleted.
    effect.reset();
    replaceCurrent(nullptr);
    replaceNext(nullptr);
}

void ADVBackground::replaceCurrent(std::unique_ptr<port::Texture> picture) {
    if (ownsCurrent) {
        // An effect drawing the old picture is pointed at the new one before the delete; otherwise
        // it would keep a dangling pointer.
        if (effect != nullptr && effect->texture == current) {
            effect->texture = picture.get();
        }
        delete current;
    }
    current = picture.release();
    ownsCurrent = current != nullptr;
}

void ADVBackground::replaceNext(std::unique_ptr<port::Texture> picture) {
    if (ownsNext) {
        if (effect != nullptr && effect->texture == next) {
            effect->texture = picture.get();
        }
        delete next;
    }
    next = picture.release();
    ownsNext = next != nullptr;
}

void ADVBackground::setCurrent(port::Device* device, const llib::LString& path) {
    replaceCurrent(port::readPicture(device, path));
    mode = 1;
}

void ADVBackground::setNext(port::Device* device, const llib::LString& path) {
    replaceNext(port::readPicture(device, path));
}

// The current picture can be 1x1 because draw() stretches it. The next one is drawn by the effect,
// which gets no scale from draw(), so it is made in full screen size.
void ADVBackground::setColor(port::Device* device, std::uint32_t argb, bool forBlend) {
    if (forBlend) {
        replaceNext(port::colorTexture(device, screenWidth, screenHeight, argb));
    } else {
        replaceCurrent(port::colorTexture(device, 1, 1, argb));
        mode = 1;
    }
}

void ADVBackground::clearCurrent() {
    replaceCurrent(nullptr);
    mode = 1;
}

void ADVBackground::clearNext() {
    replaceNext(nullptr);
}

void ADVBackground::shake(std::unique_ptr<effect::DirectEffect> e) {
    if (e == nullptr) {
        throw NullPointerException(kNoEffect);
    }
    if (current == nullptr) {
        // Nothing to shake: a shaken null picture could only fail at draw
        // time, where nothing catches it.
        throw Exception(u"ADVBackground::shake()内で例外発生。", u"背景テクスチャが存在しません。");
    }
    effect = std::move(e);
    effect->texture = current;
    // Bit 1 is left out because the effect draws the current picture itself; an unmoved copy would
    // otherwise show behind the shaken one.
    mode = 2;
}

void ADVBackground::fade(std::unique_ptr<effect::DirectEffect> e) {
    if (e == nullptr) {
        throw NullPointerException(kNoEffect);
    }
    if (next == nullptr) {
        throw Exception(u"ADVBackground::fade()内で例外発生。",
                        u"切り替えテクスチャが存在しません。");
    }
    effect = std::move(e);
    effect->texture = next;
    // Bit 1 is kept, so mode 1 becomes 3 and the old picture stays visible under the incoming one.
    mode |= 2;
}

// True means idle or just finished, false still running. Ownership moves along with the next
// picture, and the effect is dropped first because it may point at the picture deleted here.
bool ADVBackground::update(bool) {
    if (effect == nullptr) {
        return true;
    }
    if (!effect->update(false)) {
        return false;
    }
    effect.reset();
    if (next != nullptr) {
        const bool owned = ownsNext;
        ownsNext = false;
        port::Texture* picture = next;
        next = nullptr;
        if (ownsCurrent) {
            delete current;
        }
        current = picture;
        ownsCurrent = owned;
    }
    // Only a shake leaves mode at 2 and needs bit 1 back. After a fade it can stay 3, since draw()
    // also tests the effect pointer.
    if (mode == 2) {
        mode = 1;
    }
    return true;
}

void ADVBackground::draw(port::DirectGraphics& graphics) {
    if (current != nullptr && (mode & 1) != 0) {
        // Both sides must be smaller than the screen. At 640x480 a 1x1 picture is scaled by 640
        // and 480, while one of 640x100 is drawn unscaled.
        if (current->width < screenWidth && current->height < screenHeight) {
            // A small picture (above all the 1x1 colour pictures) is stretched
            // over the whole screen.
            port::queueSprite(graphics, current, x, y,
                              static_cast<float>(screenWidth) / static_cast<float>(current->width),
                              static_cast<float>(screenHeight) /
                                  static_cast<float>(current->height));
        } else {
            port::queueSprite(graphics, current, x, y);
        }
    }
    if (effect != nullptr && (mode & 2) != 0) {
        effect->queueDraw(graphics, x, y);
    }
}

} // namespace lae::adv::cmp
