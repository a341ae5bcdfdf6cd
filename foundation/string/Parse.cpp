/*
 * Reads integers and booleans out of UTF-16 text. The integer reader is lenient, stopping at the
 * first character it cannot use, while the boolean reader throws on all but two exact words.
 */
#include "foundation/string/Parse.h"

#include "foundation/excp/Exception.h"

#include <limits>

namespace llib::util {

std::int32_t parseInt(std::u16string text) {
    std::size_t i = 0;
    auto isSpace = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (i < text.size() && isSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate as a magnitude capped just past the 32-bit range.
    constexpr std::int64_t kCap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Capping at each digit keeps the product at 21474836489 or less, so a digit run of any
        // length cannot overflow 64 bits.
        magnitude = std::min(kCap, magnitude * 10 + (text[i] - u'0'));
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Only the positive side needs cutting: a magnitude of 2147483648 negated is exactly
    // INT32_MIN.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

bool parseBool(std::u16string text) {
    if (text == u"true") {
        return true;
    }
    if (text == u"false") {
        return false;
    }
    throw excp::NumberFormatException(u"文字列がbool値のフォーマットでありません。：",
                                      LString(text));
}

} // namespace llib::util
