#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace stagegen {

// The pictures the stage maps name.
inline constexpr const char* kChipAtlas = "image/stage_chips.ltx";
inline constexpr std::int32_t kChipCount = 64;
inline constexpr const char* kPlainChip = "image/chip_none.ltx";
inline constexpr const char* kBackground1 = "image/stage_bg1.ltx";
inline constexpr const char* kBackground2 = "image/stage_bg2.ltx";

// Frames of the chip atlas (8 cells of 32 x 32 to a sheet row). Frames 1-14
// draw exactly the footing value of the same number.
enum Chip : std::int32_t {
    kPlank = 1,
    kEarth = 2,
    kStone = 15,
    kGrass = 16,
    kTrunk = 17,
    kLeaves = 18,
    kBush = 19,
    kRock = 20,
    kDoor = 21, // a door's lower half, with its handle
    kArrowRight = 22,
    kArrowLeft = 23,
    kDoorTop = 24,
};

// Writes the chip atlas, the plain chip and the two backgrounds; false on
// failure.
[[nodiscard]] bool writeStagePictures(const std::filesystem::path& root);
// Writes both stage lists and all their maps (and a footing showcase map
// that no list names); false on failure.
[[nodiscard]] bool writeStageMaps(const std::filesystem::path& root);

// The lines of a record file: each a 4-byte little-endian count of UTF-16
// code units, then the units.
std::vector<std::uint8_t> recordBytes(const std::vector<std::string>& lines);

} // namespace stagegen
