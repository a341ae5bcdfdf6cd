#include "tests/fuzz/MapFuzzSupport.h"

#include "foundation/excp/Exception.h"
#include "framework/graphics/Texture.h"
#include "platform/text/TextCodec.h"

#include <algorithm>
#include <string>

namespace fuzzsupport {

using llib::LString;
using llib::dxt::material::Texture;

std::optional<LString> MemoryLineReader::readLine() {
    if (isEOF()) {
        return std::nullopt;
    }
    return text ? readText() : readRecord();
}

std::optional<LString> MemoryLineReader::readRecord() {
    const std::size_t left = bytes.size() - at;
    if (left < 4) {
        broken = true;
        throw llib::excp::IOException();
    }
    std::uint32_t raw = 0;
    for (int i = 3; i >= 0; --i) {
        raw = raw << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    }
    at += 4;
    const auto count = static_cast<std::int32_t>(raw);
    if (isEOF()) {
        throw llib::excp::EOFException();
    }
    const std::int64_t byteCount = 2 * std::int64_t{count};
    if (count < 0 || byteCount > static_cast<std::int64_t>(bytes.size() - at)) {
        broken = true;
        throw llib::excp::IOException();
    }
    const std::string_view units = bytes.substr(at, static_cast<std::size_t>(byteCount));
    at += static_cast<std::size_t>(byteCount);
    if (count > static_cast<std::int32_t>(LString::kBufferLimit)) {
        return std::nullopt;
    }
    return LString(count, reinterpret_cast<const std::uint8_t*>(units.data()));
}

std::optional<LString> MemoryLineReader::readText() {
    std::size_t end = bytes.find('\n', at);
    const bool ended = end != std::string_view::npos;
    if (!ended) {
        end = bytes.size();
    }
    std::string_view line = bytes.substr(at, end - at);
    at = ended ? end + 1 : end;
    // The read that meets the end ends the file (so a file that ends with a
    // line end gives one more, empty, line).
    broken = !ended;
    if (ended && !line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    // Code page 932 keeps the 7-bit bytes as they are; only other lines
    // need the converter (which costs far more than the parse).
    std::optional<std::u16string> decoded;
    if (std::all_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        decoded.emplace(line.begin(), line.end());
    } else {
        decoded = platform::decodeCp932(line);
    }
    if (!decoded || decoded->size() > LString::kBufferLimit) {
        broken = true;
        throw llib::excp::IOException();
    }
    decoded->resize(std::u16string::traits_type::length(decoded->c_str()));
    return LString(std::move(*decoded));
}

namespace {

std::uint32_t hashOf(const LString& path) {
    std::uint32_t h = 2166136261u;
    for (char16_t unit : path) {
        h = (h ^ unit) * 16777619u;
    }
    return h;
}

// A picture with no pixels, of cells x cells blocks of the given size (a
// name's hash picks 1 to 8 of each), or one pixel short of a block for one
// name in sixteen; FileNotFoundException for another one in sixteen.
std::unique_ptr<Texture> pictureOf(const LString& path, std::int32_t blockWidth,
                                   std::int32_t blockHeight) {
    const std::uint32_t h = hashOf(path);
    if ((h & 15u) == 0) {
        throw llib::excp::FileNotFoundException::forPath(path);
    }
    auto texture = std::make_unique<Texture>();
    if ((h & 15u) == 1) {
        texture->width = blockWidth - 1;
        texture->height = blockHeight;
    } else {
        texture->width = blockWidth * static_cast<std::int32_t>(1 + (h >> 4) % 8);
        texture->height = blockHeight * static_cast<std::int32_t>(1 + (h >> 8) % 8);
    }
    texture->cellWidth = texture->width;
    texture->cellHeight = texture->height;
    return texture;
}

} // namespace

std::unique_ptr<Texture> UndecodedMapPictures::readChips(const LString& path,
                                                         std::int32_t cellWidth,
                                                         std::int32_t cellHeight,
                                                         std::int32_t count) {
    // The grid rules of the picture readers.
    if (cellWidth <= 0 || cellHeight <= 0) {
        throw llib::excp::IllegalArgumentException();
    }
    std::unique_ptr<Texture> texture = pictureOf(path, cellWidth, cellHeight);
    texture->cellWidth = cellWidth;
    texture->cellHeight = cellHeight;
    texture->columns = texture->width / cellWidth;
    texture->rows = texture->height / cellHeight;
    if (texture->columns <= 0 || texture->rows <= 0) {
        throw llib::excp::IllegalArgumentException();
    }
    texture->frameCount = count > texture->columns * texture->rows
                              ? texture->columns * texture->rows
                          : count == 0 ? 1
                                       : count;
    return texture;
}

std::unique_ptr<Texture> UndecodedMapPictures::readBackground(const LString& path) {
    return pictureOf(path, 800, 600);
}

} // namespace fuzzsupport
