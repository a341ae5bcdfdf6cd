/*
 * Keeps a font description and makes the font from it on request. createFont passes describe() to
 * the font backend and stores the result in handle, so a later change of height, style or face
 * name takes effect only when createFont is called again.
 */
#include "framework/graphics/LFont.h"

namespace llib::awt {

LFont::LFont() : LFont(23, u"ＭＳ ゴシック") {}

LFont::LFont(std::int32_t h, const LString& name) : height(h) {
    setFaceName(name);
}

LFont LFont::bare() {
    return LFont(20, u"");
}

LFont::LFont(const LFont& other)
    : height(other.height), style(other.style), faceName(other.faceName) {}

LFont& LFont::operator=(const LFont& other) {
    if (this != &other) {
        height = other.height;
        style = other.style;
        faceName = other.faceName;
        // The old font was made from the description just overwritten.
        handle.reset();
    }
    return *this;
}

void LFont::setFaceName(const LString& name) {
    faceName = name.size() > kFaceNameUnits ? name.substring(0, kFaceNameUnits) : name;
}

platform::font::FontFace* LFont::createFont() {
    handle.reset();
    handle = platform::font::fontBackend().open(describe());
    return handle.get();
}

std::int32_t LFont::getWeight() const {
    if (style & STYLE_LIGHT) {
        return 300;
    }
    if (style & STYLE_BOLD) {
        return 700;
    }
    return 400;
}

platform::font::FontDesc LFont::describe() const {
    return {height, getWeight(), (style & STYLE_ITALIC) != 0, faceName};
}

} // namespace llib::awt
