#pragma once

#include "foundation/io/FileReader.h"
#include "game/action/map/MapPictures.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// Pieces of the fast map and stage list targets: the lines of a file held
// in memory, and map pictures that are never decoded, so one input costs a
// parse and nothing more.
namespace fuzzsupport {

// The lines of a file in memory, as the game's two readers give them:
// records (a little-endian count of UTF-16LE units, then the units; a count
// past the end is IOException, a count with nothing after it EOFException,
// a record over 1023 units is handed on as nothing) or code page 932 text
// (LF or CR LF ends a line; a line over 1023 units or with bytes outside the
// code page is IOException, after which the reader is at its end).
class MemoryLineReader final : public llib::io::FileReader {
public:
    MemoryLineReader(std::string_view bytes, bool text) : bytes(bytes), text(text) {}

    bool isEOF() override { return broken || (!text && at >= bytes.size()); }
    std::optional<llib::LString> readLine() override;
    void close() override {}

private:
    std::optional<llib::LString> readRecord();
    std::optional<llib::LString> readText();

    std::string_view bytes;
    bool text;
    std::size_t at = 0;
    // Text: the end has been met; both: the input can no longer be read.
    bool broken = false;
};

// Map pictures made without reading a file: the size of a picture follows
// from its name (a few blocks a side; one name in sixteen holds no whole
// block), and one name in sixteen is missing. The cache and its sharing are
// the game's own.
class UndecodedMapPictures final : public suiryo::action::map::MapPictures {
public:
    explicit UndecodedMapPictures(llib::dxt::material::TextureCache& cache)
        : MapPictures(nullptr, cache) {}

protected:
    std::unique_ptr<llib::dxt::material::Texture> readChips(const llib::LString& path,
                                                            std::int32_t cellWidth,
                                                            std::int32_t cellHeight,
                                                            std::int32_t count) override;
    std::unique_ptr<llib::dxt::material::Texture>
    readBackground(const llib::LString& path) override;
};

} // namespace fuzzsupport
