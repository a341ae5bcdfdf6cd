/*
 * Lays out a map as equal-sized grids of numbers and turns them into the lines of a map file. The
 * grids start at zero and the placing methods write into them through fill, so where two
 * placements meet the later one wins and their order matters. Nothing is derived until lines()
 * runs: there the footing grid yields its own picture layer and atlas frames become file numbers.
 * write() hands the result to writeLines, which chooses the encoding from the file's extension.
 */
#include "tools/stages/MapBuilder.h"

#include "tools/common/PictureContainer.h"
#include "tools/stages/StageContent.h"

#include <cstdio>

namespace stagegen {

namespace {

// The file numbers picture cells 16 to a sheet row; the atlas holds 8.
std::int32_t fileValue(std::int32_t frame) {
    // Frame 7 stays 7, frame 8 becomes 16, and frame 20 becomes 2 * 16 + 4 = 36.
    return frame / 8 * 16 + frame % 8;
}

// Appends a layer's heading and then one comma-separated line per row. Only drawable layers hold
// atlas frames and are renumbered; footing, enemy and event values must reach the file unchanged.
void layerLines(const std::string& kind, std::int32_t count, const char* picture,
                const MapBuilder::Grid& grid, bool drawable, std::vector<std::string>& out) {
    out.push_back("layer:" + kind + "," + std::to_string(count) + "," + picture);
    for (const auto& row : grid) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += c ? "," : "";
            line += std::to_string(drawable ? fileValue(row[c]) : row[c]);
        }
        out.push_back(line);
    }
}

} // namespace

MapBuilder::MapBuilder(std::int32_t id, std::int32_t columns, std::int32_t rows)
    : id(id), columns(columns), rows(rows) {
    const Grid empty(static_cast<std::size_t>(rows),
                     std::vector<std::int32_t>(static_cast<std::size_t>(columns), 0));
    // The chained assignment gives each layer its own copy of the grid, so writing to one leaves
    // the others alone.
    asiba = enemy = events = backBack = frontFront = empty;
}

// Both corners must lie inside the grid, as the indexing has no bounds check. A range whose end
// comes before its start writes nothing.
void MapBuilder::fill(Grid& layer, std::int32_t c0, std::int32_t r0, std::int32_t c1,
                      std::int32_t r1, std::int32_t value) {
    for (std::int32_t r = r0; r <= r1; ++r) {
        for (std::int32_t c = c0; c <= c1; ++c) {
            layer[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = value;
        }
    }
}

// Overwrites whatever footing is there, so pits and slopes that cut into the ground are placed
// after it.
void MapBuilder::ground(std::int32_t c0, std::int32_t c1, std::int32_t r) {
    fill(asiba, c0, r, c1, rows - 1, 2);
}

void MapBuilder::exitLeft(std::int32_t r0, std::int32_t r1, std::int32_t to) {
    fill(events, 0, r0, 0, r1, to);
}

void MapBuilder::exitRight(std::int32_t r0, std::int32_t r1, std::int32_t to) {
    fill(events, columns - 1, r0, columns - 1, r1, to);
}

void MapBuilder::exitTop(std::int32_t c0, std::int32_t c1, std::int32_t to) {
    fill(events, c0, 0, c1, 0, to);
}

void MapBuilder::exitBottom(std::int32_t c0, std::int32_t c1, std::int32_t to) {
    fill(events, c0, rows - 1, c1, rows - 1, to);
}

// Only the upper cell holds the event. Row r + 1 must still be inside the map, and the floor
// belongs at r + 2: row 16 for ground row 18.
void MapBuilder::door(std::int32_t c, std::int32_t r, std::int32_t to) {
    fill(events, c, r, c, r, to);
    // Behind Kaya, standing on the floor under the event's row and the row
    // below it, as tall as she is.
    fill(backBack, c, r, c, r, kDoorTop);
    fill(backBack, c, r + 1, c, r + 1, kDoor);
}

void MapBuilder::enemyAt(std::int32_t c, std::int32_t r, std::int32_t kind) {
    fill(enemy, c, r, c, r, kind);
}

// Each footing value draws the chip of its shape; solid ground shows grass
// where nothing solid lies above it.
MapBuilder::Grid MapBuilder::footingPicture() const {
    // Starting from a copy keeps 0, planks and slopes as they are, since their frames have the
    // same numbers; only value 2 is chosen anew.
    Grid picture = asiba;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            const std::int32_t v = asiba[r][c];
            if (v == 2) {
                // The r > 0 test comes first to keep row -1 from being read, so ground in the top
                // row shows grass. Any nonzero footing above counts as cover, planks and slopes
                // included.
                const bool covered = r > 0 && asiba[r - 1][c] != 0;
                picture[r][c] = covered ? kEarth : kGrass;
            }
        }
    }
    return picture;
}

std::vector<std::string> MapBuilder::lines() const {
    std::vector<std::string> out;
    // The header takes its size from columns and rows, but the layers are written at the size of
    // their grids, so the two must not drift apart after construction.
    out.push_back(std::to_string(columns) + "," + std::to_string(rows) + ",32,32,0,0");
    out.push_back("ID:" + std::to_string(id));
    if (!background.empty()) {
        out.push_back("background:" + background);
    }
    layerLines("asiba", 1, kPlainChip, asiba, false, out);
    layerLines("enemy", 1, kPlainChip, enemy, false, out);
    layerLines("move_event", 1, kPlainChip, events, false, out);
    layerLines("back-back", kChipCount, kChipAtlas, backBack, true, out);
    // The footing goes out twice: as raw values in the asiba layer and here as the chips that show
    // it.
    layerLines("back-front", kChipCount, kChipAtlas, footingPicture(), true, out);
    layerLines("front-front", kChipCount, kChipAtlas, frontFront, true, out);
    return out;
}

bool MapBuilder::write(const std::filesystem::path& root, const std::string& name) const {
    return writeLines(root / name, lines());
}

// "ID:7" becomes 04 00 00 00 and then 49 00 44 00 3A 00 37 00. The count is in code units, half
// the number of bytes that follow it.
std::vector<std::uint8_t> recordBytes(const std::vector<std::string>& lines) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& line : lines) {
        // The maps and lists are ASCII, so each byte is one code unit.
        const auto n = static_cast<std::uint32_t>(line.size());
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(n >> shift));
        }
        for (char c : line) {
            bytes.push_back(static_cast<std::uint8_t>(c));
            bytes.push_back(0);
        }
    }
    return bytes;
}

bool writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::vector<std::uint8_t> bytes;
    // The comparison is exact, so ".DAT" would be written as text.
    if (path.extension() == ".dat") {
        bytes = recordBytes(lines);
    } else {
        // The last line gets its CR LF too, and an empty list gives an empty file.
        for (const std::string& line : lines) {
            bytes.insert(bytes.end(), line.begin(), line.end());
            bytes.push_back('\r');
            bytes.push_back('\n');
        }
    }
    if (!tools::writeBytes(path, bytes)) {
        std::fprintf(stderr, "generate_stages: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

} // namespace stagegen
