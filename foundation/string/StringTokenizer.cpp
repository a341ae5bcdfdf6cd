/*
 * Walks a text once from left to right, handing out the runs between delimiters. The scan position
 * is the state that links the calls: nextToken moves it, while hasMoreTokens only looks ahead from
 * it.
 */
#include "foundation/string/StringTokenizer.h"

#include "foundation/excp/Exception.h"

namespace llib::util {

StringTokenizer::StringTokenizer(std::u16string text, std::u16string delimiters)
    : text(std::move(text)), delimiters(std::move(delimiters)) {}

bool StringTokenizer::isDelimiter(char16_t c) const {
    return delimiters.find(c) != std::u16string::npos;
}

std::size_t StringTokenizer::skipDelimiters(std::size_t from) const {
    while (from < text.size() && isDelimiter(text[from])) {
        ++from;
    }
    return from;
}

bool StringTokenizer::hasMoreTokens() const {
    return skipDelimiters(position) < text.size();
}

LString StringTokenizer::nextToken() {
    // Counted before the search, so a call that throws is counted too.
    ++count;
    first = false;
    const std::size_t start = skipDelimiters(position);
    if (start >= text.size()) {
        position = text.size();
        throw excp::NoSuchElementException();
    }
    // With "a,,b" and "," the first token ends at 1 and leaves the position at 2; the next call
    // skips to 3 and returns "b".
    std::size_t end = start;
    while (end < text.size() && !isDelimiter(text[end])) {
        ++end;
    }
    // The delimiter that ended the token is consumed with it.
    position = end < text.size() ? end + 1 : end;
    return text.substring(start, end - start);
}

} // namespace llib::util
