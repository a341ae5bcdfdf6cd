/*
 * Stores a text of at most one code unit as a cell's character, an empty text as zero; a longer
 * one raises before the character changes.
 */
#include "adventure/cmp/GlyphCell.h"

#include "foundation/excp/Exception.h"

namespace lae::adv::cmp {

GlyphCell::GlyphCell(const llib::LString& text) {
    setCharacter(text);
    alpha = 255;
}

void GlyphCell::setCharacter(const llib::LString& text) {
    if (text.size() > 1) {
        throw llib::excp::ArrayIndexOutOfBoundsException(static_cast<std::int32_t>(text.size()));
    }
    character = text.empty() ? u'\0' : text[0];
}

} // namespace lae::adv::cmp
