/*
 * Extends std::u16string with conversions, null-tolerant text arguments and int-based searches.
 * Integers and 8-bit texts are first converted to an LString, then take the same path as wide
 * text.
 */
#include "foundation/string/LString.h"

#include "platform/text/TextCodec.h"

#include <stdexcept>

namespace llib {

LString::LString(const char16_t* text) : std::u16string(text ? text : u"") {}

LString::LString(const char* text) : std::u16string(platform::utf8ToUtf16(text ? text : "")) {
    // An 8-bit text ends at its first zero, as the converted one does.
    resize(std::u16string::traits_type::length(c_str()));
}

// Reads up to count little-endian units, so bytes must hold 2 * count bytes unless a zero unit
// comes earlier. The bytes 41 00 42 00 00 00 with count 3 give "AB".
LString::LString(std::int32_t count, const unsigned char* bytes) {
    for (std::int32_t i = 0; i < count; ++i) {
        const auto unit = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (unit == 0) {
            break;
        }
        push_back(unit);
    }
}

LString& LString::operator=(const std::u16string& text) {
    std::u16string::operator=(text);
    return *this;
}

LString& LString::operator=(const char16_t* text) {
    std::u16string::operator=(text ? text : u"");
    return *this;
}

LString& LString::operator=(std::int32_t value) {
    return *this = LString(std::to_string(value).c_str());
}

LString& LString::append(const char16_t* text) {
    if (text) {
        std::u16string::append(text);
    }
    return *this;
}

LString& LString::append(const LString& text) {
    std::u16string::append(text);
    return *this;
}

LString& LString::append(const char* text) {
    return append(LString(text));
}

LString& LString::append(std::int32_t value) {
    return append(std::to_string(value).c_str());
}

bool LString::equals(const char16_t* other) const {
    return compare(other ? other : u"") == 0;
}

int LString::indexOf(const LString& other) const {
    const size_type at = find(other);
    return at == npos ? -1 : static_cast<int>(at);
}

int LString::lastIndexOf(const LString& other) const {
    const size_type at = rfind(other);
    return at == npos ? -1 : static_cast<int>(at);
}

LString LString::substring(std::size_t start) const {
    return substring(start, npos);
}

LString LString::substring(std::size_t start, std::size_t count) const {
    // A start equal to the size is allowed and gives an empty text, which File::getName relies on
    // for a path ending in a slash.
    if (start > size()) {
        throw std::out_of_range("invalid string position");
    }
    return LString(substr(start, count));
}

// Only A to Z change; accented and full-width letters stay as they are.
LString LString::toLowerCase() const {
    LString out(*this);
    for (char16_t& c : out) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return out;
}

// Compares the whole text after the last dot, not an arbitrary ending: "a.txt" matches "txt" but
// not "xt" or ".txt". Without a dot the entire text is compared, so "txt" matches "txt". Case
// matters.
bool LString::endsWith(const char* suffix) const {
    const size_type dot = rfind(u'.');
    const std::u16string_view extension =
        dot == npos ? std::u16string_view(*this) : std::u16string_view(*this).substr(dot + 1);
    return extension == LString(suffix);
}

std::optional<LString> LString::toBuffer() const {
    // A text of exactly kBufferLimit units still passes; a longer one is refused whole, not cut.
    if (size() > kBufferLimit) {
        return std::nullopt;
    }
    return *this;
}

std::vector<LByte> LString::getBytes() const {
    std::vector<LByte> bytes;
    bytes.reserve(size() * 2);
    // Low byte first, the order the byte constructor expects: 0x3042 becomes 42 30.
    for (char16_t unit : *this) {
        bytes.emplace_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.emplace_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

} // namespace llib
