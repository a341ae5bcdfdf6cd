#pragma once

#include "foundation/string/LString.h"

#include <cstdint>
#include <string>

namespace llib::util {

// Cuts a text into tokens: maximal runs of characters that are not among the
// delimiters. Each tokenizer keeps its own scan position, so two can be used
// interleaved.
class StringTokenizer {
public:
    StringTokenizer(std::u16string text, std::u16string delimiters);
    virtual ~StringTokenizer() = default;

    // The next token; NoSuchElementException when none is left.
    LString nextToken();
    // Whether nextToken would find a token.
    bool hasMoreTokens() const;
    // nextToken calls so far, including those that found nothing.
    std::int32_t getCount() const { return count; }

private:
    bool isDelimiter(char16_t c) const;
    std::size_t skipDelimiters(std::size_t from) const;

    std::int32_t count = 0;
    bool first = true;
    LString text;
    LString delimiters;
    std::size_t position = 0;
};

} // namespace llib::util
