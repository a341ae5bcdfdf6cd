#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace stagegen {

// One map being laid out: its layers as grids of cells (by row, then
// column), written in the game's map format. The picture layers are given as
// atlas frames and written in the file's 16-to-a-row numbering.
class MapBuilder {
public:
    using Grid = std::vector<std::vector<std::int32_t>>;

    MapBuilder(std::int32_t id, std::int32_t columns, std::int32_t rows);

    // Cells of a rectangle (inclusive corners) of one layer.
    void fill(Grid& layer, std::int32_t c0, std::int32_t r0, std::int32_t c1, std::int32_t r1,
              std::int32_t value);
    // Solid ground (footing 2) from row r down to the bottom.
    void ground(std::int32_t c0, std::int32_t c1, std::int32_t r);
    // Move-event cells leading to map `to` down the left or right edge
    // (rows r0-r1), or across the top or bottom edge (columns c0-c1).
    void exitLeft(std::int32_t r0, std::int32_t r1, std::int32_t to);
    void exitRight(std::int32_t r0, std::int32_t r1, std::int32_t to);
    void exitTop(std::int32_t c0, std::int32_t c1, std::int32_t to);
    void exitBottom(std::int32_t c0, std::int32_t c1, std::int32_t to);
    // A door (entered with up held) to map `to` at the cell (c, r), drawn
    // two cells high behind the characters, down to the floor under row
    // r + 1.
    void door(std::int32_t c, std::int32_t r, std::int32_t to);
    void enemyAt(std::int32_t c, std::int32_t r, std::int32_t kind);

    // The map file's lines: header, id, background, the layers. The
    // back-front layer draws the footing; the others are as laid out.
    std::vector<std::string> lines() const;
    // Written as records when the name ends in ".dat", as text otherwise.
    [[nodiscard]] bool write(const std::filesystem::path& root, const std::string& name) const;

    std::int32_t id;
    std::int32_t columns;
    std::int32_t rows;
    std::string background;
    Grid asiba;
    Grid enemy;
    Grid events;
    Grid backBack;
    Grid frontFront;

private:
    Grid footingPicture() const;
};

// Writes text lines (CR LF) or records to a file; false on failure.
[[nodiscard]] bool writeLines(const std::filesystem::path& path,
                              const std::vector<std::string>& lines);

} // namespace stagegen
