// The chip atlas and the backgrounds of the stage maps.

#include "game/action/map/Map.h"
#include "tools/common/PictureContainer.h"
#include "tools/common/PixelDrawing.h"
#include "tools/stages/StageContent.h"

#include <cstdio>

namespace stagegen {

namespace {

using platform::image::DecodedImage;

// Side of an atlas cell in pixels. It has to agree with the 32,32 that MapBuilder::lines puts in
// the map header.
constexpr std::int32_t kCell = 32;

struct Canvas {
    DecodedImage image;
    Canvas(std::int32_t w, std::int32_t h) {
        // Every pixel starts see-through (0, 0, 0, 0), the top-left one
        // included, so an automatic colour key keys nothing.
        image.width = w;
        image.height = h;
        // The cast comes first so that the product is worked out in std::size_t rather than in 32
        // bits.
        image.pixels.assign(static_cast<std::size_t>(w) * h, 0u);
    }
    void put(std::int32_t x, std::int32_t y, std::uint32_t argb) { tools::put(image, x, y, argb); }
    void rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t argb) {
        tools::fillRect(image, x, y, w, h, argb);
    }
};

constexpr std::uint32_t kEarthColour = 0xFF8A5A2Bu;
constexpr std::uint32_t kEarthDark = 0xFF6B4420u;
constexpr std::uint32_t kGrassColour = 0xFF3FA34Du;
constexpr std::uint32_t kStoneColour = 0xFF767C88u;
constexpr std::uint32_t kStoneDark = 0xFF555A64u;
constexpr std::uint32_t kPlankColour = 0xFFC08A48u;

// Frame f's cell of the atlas (8 cells to a row).
void cellOrigin(std::int32_t frame, std::int32_t& x, std::int32_t& y) {
    // Frame 20 gives 20 % 8 = 4 and 20 / 8 = 2, so its cell starts at (128, 64).
    x = frame % 8 * kCell;
    y = frame / 8 * kCell;
}

// v serves both as the footing value asked of the map and as the atlas frame painted, which is
// what lets footingPicture copy slope values straight into a picture layer. Pixels above the slope
// are left see-through.
void floorSlope(Canvas& c, const suiryo::action::map::Map& shapes, std::int32_t v) {
    std::int32_t ox = 0;
    std::int32_t oy = 0;
    cellOrigin(v, ox, oy);
    for (std::int32_t dx = 0; dx < kCell; ++dx) {
        const std::int32_t top = shapes.getUpValue(v, dx);
        for (std::int32_t dy = top; dy < kCell; ++dy) {
            // Rows top, top + 1 and top + 2 are grass and the rest earth, so the turf follows the
            // slope.
            c.put(ox + dx, oy + dy, dy - top < 3 ? kGrassColour : kEarthColour);
        }
    }
}

// The mirror of floorSlope: stone hangs from the top of the cell, `under` rows deep in each pixel
// column.
void ceilingSlope(Canvas& c, const suiryo::action::map::Map& shapes, std::int32_t v) {
    std::int32_t ox = 0;
    std::int32_t oy = 0;
    cellOrigin(v, ox, oy);
    for (std::int32_t dx = 0; dx < kCell; ++dx) {
        const std::int32_t under = shapes.getCeilingValue(v, dx);
        for (std::int32_t dy = 0; dy < under; ++dy) {
            // The lowest two rows are dark: with under = 10, rows 8 and 9.
            c.put(ox + dx, oy + dy, under - dy <= 2 ? kStoneDark : kStoneColour);
        }
    }
}

// The edge colour covers the whole cell first; the 30 x 30 fill over it leaves a border one pixel
// wide. In the other order the edge would hide the fill.
void block(Canvas& c, std::int32_t frame, std::uint32_t fill, std::uint32_t edge) {
    std::int32_t ox = 0;
    std::int32_t oy = 0;
    cellOrigin(frame, ox, oy);
    c.rect(ox, oy, kCell, kCell, edge);
    c.rect(ox + 1, oy + 1, kCell - 2, kCell - 2, fill);
}

void decorations(Canvas& c) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    cellOrigin(kPlank, x, y);
    c.rect(x, y, kCell, 8, kPlankColour);
    c.rect(x, y + 8, kCell, 1, kEarthDark);
    block(c, kEarth, kEarthColour, kEarthDark);
    block(c, kStone, kStoneColour, kStoneDark);
    block(c, kGrass, kEarthColour, kEarthDark);
    cellOrigin(kGrass, x, y);
    // Goes on after the block, hiding the dark top edge along with the earth, so a row of grass
    // cells joins into one strip.
    c.rect(x, y, kCell, 6, kGrassColour);
    cellOrigin(kTrunk, x, y);
    c.rect(x + 10, y, 12, kCell, 0xFF5C3A1Eu);
    cellOrigin(kLeaves, x, y);
    for (std::int32_t j = 0; j < kCell; ++j) {
        for (std::int32_t i = 0; i < kCell; ++i) {
            const std::int32_t dx = i - 16;
            const std::int32_t dy = j - 16;
            // A disc around (16, 16). The strict test leaves out distance 15 itself, so the leaves
            // span pixels 2 to 30 both ways.
            if (dx * dx + dy * dy < 15 * 15) {
                c.put(x + i, y + j, (i + j) % 7 == 0 ? 0xFF1F6E2Au : 0xFF2E8B3Au);
            }
        }
    }
    cellOrigin(kBush, x, y);
    for (std::int32_t i = 0; i < kCell; ++i) {
        // i * 7 % 11 runs from 0 to 10, giving uneven heights of 10 to 20: column 0 is 10 high,
        // column 1 is 17, column 3 is 20. The bars start at kCell - h so that they stand on the
        // foot of the cell.
        const std::int32_t h = 10 + (i * 7 % 11);
        c.rect(x + i, y + kCell - h, 1, h, 0xFF2F7F2Fu);
    }
    cellOrigin(kRock, x, y);
    c.rect(x + 4, y + 14, 24, 18, kStoneColour);
    // A door two cells high: its frame, the panel inside it from the top of
    // the upper cell to the foot of the lower, the handle below the middle.
    cellOrigin(kDoorTop, x, y);
    c.rect(x + 4, y, 24, kCell, 0xFF4A2F17u);
    // The panel runs to the bottom of this cell with no frame under it, so it meets the panel of
    // kDoor without a seam.
    c.rect(x + 7, y + 3, 18, kCell - 3, 0xFF7A5230u);
    cellOrigin(kDoor, x, y);
    c.rect(x + 4, y, 24, kCell, 0xFF4A2F17u);
    c.rect(x + 7, y, 18, kCell, 0xFF7A5230u);
    c.rect(x + 20, y + 6, 3, 3, 0xFFE0C060u);
    for (std::int32_t frame : {kArrowRight, kArrowLeft}) {
        cellOrigin(frame, x, y);
        // A triangle 12 wide in the middle rows, its flat side away from
        // the exit it points to.
        for (std::int32_t j = 0; j < 12; ++j) {
            const std::int32_t len = j + 1;
            // The flat side stays put while the length grows: at column 10 for the right arrow, at
            // column 21 for the left. The rows are drawn in pairs from outside in, from length 1
            // at rows 4 and 27 to length 12 at rows 15 and 16.
            const std::int32_t at = frame == kArrowRight ? 10 : 22 - len;
            c.rect(x + at, y + 4 + j, len, 1, 0xFFF0F0F0u);
            c.rect(x + at, y + 27 - j, len, 1, 0xFFF0F0F0u);
        }
    }
}

// A sky gradient over distant hills; the second background at dusk.
Canvas background(bool dusk) {
    Canvas c(800, 600);
    for (std::int32_t y = 0; y < 600; ++y) {
        // Scales rows 0 to 599 onto 0 to 255, reaching 255 exactly at the last row.
        const auto t = static_cast<std::uint32_t>(y * 255 / 599);
        // The divisors keep each channel within its byte, as a carry would spill into the next
        // one. At t = 255 the dusk red is 0x60 + 85 = 181 and the blue 0x70 - 51 = 61.
        const std::uint32_t sky =
            dusk ? 0xFF000000u | (0x60 + t / 3) << 16 | (0x30 + t / 4) << 8 | (0x70 - t / 5)
                 : 0xFF000000u | (0x70 + t / 4) << 16 | (0xA8 + t / 5) << 8 | 0xE8u;
        for (std::int32_t x = 0; x < 800; ++x) {
            // The hill line lies between rows 380 and 452: a jitter of 0 to 32, plus 40 in every
            // second band of 160 columns. Column 0 gives 380, column 160 gives 380 + 1 + 40 = 421.
            const std::int32_t hill = 380 + (x * 37 % 97) / 3 + ((x / 160) % 2) * 40;
            c.put(x, y, y > hill ? (dusk ? 0xFF3A2A48u : 0xFF6A9A78u) : sky);
        }
    }
    return c;
}

bool write(const Canvas& c, const std::filesystem::path& root, const char* name) {
    return tools::writePicture(c.image, root, name, "generate_stages: ");
}

} // namespace

bool writeStagePictures(const std::filesystem::path& root) {
    Canvas atlas(8 * kCell, 8 * kCell);
    // The footing shapes as the game computes them, for 32-pixel blocks.
    suiryo::action::map::Map shapes(800, 600);
    // Both sizes are set before the slopes are drawn, since those loops ask for kCell columns per
    // block.
    shapes.blockWidth = kCell;
    shapes.blockHeight = kCell;
    for (std::int32_t v = 3; v <= 8; ++v) {
        floorSlope(atlas, shapes, v);
    }
    for (std::int32_t v = 9; v <= 14; ++v) {
        ceilingSlope(atlas, shapes, v);
    }
    // Fills frames 1, 2 and 15 to 24, which the two slope loops leave alone. Frame 0, the value of
    // an empty map cell, stays see-through.
    decorations(atlas);
    // The && chain stops at the first failed write, leaving the later pictures unwritten. The
    // plain chip is an untouched canvas, so it is wholly see-through.
    return write(atlas, root, kChipAtlas) && write(Canvas(kCell, kCell), root, kPlainChip) &&
           write(background(false), root, kBackground1) &&
           write(background(true), root, kBackground2);
}

} // namespace stagegen
