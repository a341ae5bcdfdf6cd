#pragma once

#include "tests/support/TempDir.h"

#include <cstdint>
#include <string>

namespace stagetest {

// Colours of the fixture pictures: a pixel tells what is on screen.
constexpr std::uint32_t kBackground = 0xFF207020u; // the map's background
constexpr std::uint32_t kGround = 0xFF806040u;     // chip 1 of the ground layer
constexpr std::uint32_t kKaya = 0xFF3050F0u;       // every Kaya picture
constexpr std::uint32_t kEnemy = 0xFFE03030u;      // every enemy picture
constexpr std::uint32_t kOther = 0xFFC0C0C0u;      // every other picture
constexpr std::uint32_t kPause = 0xFF402060u;      // the pause panel
constexpr std::uint32_t kClear = 0xFFFFFFFFu;      // the clear picture

// Writes, into the working directory, everything the two stage scenes
// read: every picture (flat colours, see-through top-left pixel), the
// sounds, the stage music, and both stage lists over one-screen maps with
// a solid floor in row 18. Stage 1's map (id 1) holds `stage1Enemy` (an
// enemy-layer value, 0 for none) at column 12 of row 16; stage 2 goes
// from map 1 to map 20 through the right edge.
void writeStageContent(const testsupport::TempDir& dir, std::int32_t stage1Enemy = 0);
// A scrambled picture container of a flat picture.
void writePicture(const testsupport::TempDir& dir, const std::string& path, int width, int height,
                  std::uint32_t argb);

} // namespace stagetest
