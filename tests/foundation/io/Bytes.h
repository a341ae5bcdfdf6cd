#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace testsupport {

// Bytes written as a list of values: bytes({0x02, 0x00, 0x61}).
inline std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

// One record: a little-endian count and the UTF-16LE units of the text.
inline std::string record(const std::u16string& text, std::int32_t count = -1) {
    const auto n =
        static_cast<std::uint32_t>(count < 0 ? static_cast<std::int32_t>(text.size()) : count);
    std::string out{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                    static_cast<char>(n >> 24)};
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

} // namespace testsupport
