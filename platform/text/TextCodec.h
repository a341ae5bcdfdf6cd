#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Conversions between the program's UTF-16 strings and the encodings the
// outside world uses: UTF-8 for the operating system, SDL and our sources,
// code page 932 for the game's text files.

// Invalid UTF-8 sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);
// UTF-16 to UTF-32 (for glyph lookup); unpaired surrogates become U+FFFD.
std::u32string utf16ToUtf32(std::u16string_view utf16);

// Code page 932 (Shift_JIS with the Microsoft extensions: 0x5C is '\',
// 0x7E is '~', 0x8160 is U+FF5E, the NEC rows are mapped). Answers nothing
// when the bytes hold a sequence the code page does not define.
std::optional<std::u16string> decodeCp932(std::string_view bytes);
// Answers nothing when a character has no code in the code page.
std::optional<std::string> encodeCp932(std::u16string_view text);

} // namespace platform
