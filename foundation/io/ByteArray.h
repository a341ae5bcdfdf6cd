/*
 * Keeps a block of bytes in a vector and hands it out as a 32-bit size and a pointer.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace llib::io {

// A byte count and the bytes it owns; copies copy the bytes.
class ByteArray {
public:
    ByteArray() = default;
    ByteArray(std::int32_t size, const std::uint8_t* bytes);
    explicit ByteArray(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::int32_t size() const { return static_cast<std::int32_t>(bytes_.size()); }
    bool empty() const { return bytes_.empty(); }
    // Null when empty, so check before use. The pointer lasts only until assign replaces the
    // vector.
    const std::uint8_t* data() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    std::uint8_t* data() { return bytes_.empty() ? nullptr : bytes_.data(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    void assign(std::vector<std::uint8_t> bytes) { bytes_ = std::move(bytes); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace llib::io
