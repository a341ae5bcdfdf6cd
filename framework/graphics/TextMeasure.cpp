/*
 * Opens its font once, at construction; both measurements then ask that handle, untouched by
 * changes to the caller's font.
 */
#include "framework/graphics/TextMeasure.h"

namespace llib::awt {

TextMeasure::TextMeasure(const LFont& f) : font(f) {
    font.createFont();
}

std::int32_t TextMeasure::getWidth(const LString& text) {
    return font.handle ? font.handle->textWidth(text) : -1;
}

std::int32_t TextMeasure::getHeight() {
    return font.handle ? font.handle->metrics().height : -1;
}

} // namespace llib::awt
