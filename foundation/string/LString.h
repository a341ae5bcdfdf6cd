#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace llib {

class LByte;

// The program's string: UTF-16 code units. Lengths, positions and counts are
// in code units. Everything std::u16string offers stays available.
class LString : public std::u16string {
public:
    // The most code units a line, record or path buffer holds.
    static constexpr std::size_t kBufferLimit = 1023;

    LString() = default;
    LString(const char16_t* text);
    // 8-bit program text, read as UTF-8 (there is no system code page here).
    LString(const char* text);
    LString(const std::u16string& text) : std::u16string(text) {}
    LString(std::u16string&& text) : std::u16string(std::move(text)) {}
    // count code units, little-endian, from 2 * count bytes; the text ends at
    // its first zero code unit.
    LString(std::int32_t count, const unsigned char* bytes);
    LString(const LString&) = default;
    LString(LString&&) = default;
    virtual ~LString() = default;

    LString& operator=(const LString&) = default;
    LString& operator=(LString&&) = default;
    LString& operator=(const std::u16string& text);
    LString& operator=(const char16_t* text);
    // The decimal form: a minus sign for negatives, no leading zeros.
    LString& operator=(std::int32_t value);

    using std::u16string::append;
    LString& append(const char16_t* text);
    LString& append(const LString& text);
    LString& append(const char* text);
    LString& append(std::int32_t value);

    bool equals(const LString& other) const { return compare(other) == 0; }
    bool equals(const char16_t* other) const;

    // First position of other, 0 when it is empty, -1 when absent.
    int indexOf(const LString& other) const;
    // Last start of other, the length when it is empty, -1 when absent.
    int lastIndexOf(const LString& other) const;

    // A start beyond the end throws std::out_of_range("invalid string position");
    // a count beyond the end is cut to the end.
    LString substring(std::size_t start) const;
    LString substring(std::size_t start, std::size_t count) const;

    // Only A to Z change, whatever the locale.
    LString toLowerCase() const;

    // Whether the text after the last '.' (the whole text without a '.')
    // equals the suffix, case-sensitively. The suffix has no dot: "ltx".
    bool endsWith(const char* suffix) const;

    char16_t charAt(std::size_t index) const { return (*this)[index]; }

    // The text when it fits a 1024-unit buffer with its terminator (at most
    // 1023 units), nothing otherwise: lines, records and paths that long
    // are handed on as no text.
    std::optional<LString> toBuffer() const;

    // UTF-16LE, low byte first, two bytes per code unit.
    std::vector<LByte> getBytes() const;
};

// One byte as an object; the element of LString::getBytes.
class LByte {
public:
    LByte() = default;
    LByte(std::uint8_t value) : value_(value) {}
    virtual ~LByte() = default;
    std::uint8_t value() const { return value_; }

private:
    std::uint8_t value_ = 0;
};

} // namespace llib
