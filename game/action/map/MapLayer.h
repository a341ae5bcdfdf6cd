#pragma once

#include "foundation/string/LString.h"

#include <cstdint>
#include <vector>

namespace llib::dxt {
class DirectGraphics;
namespace material {
class Texture;
}
} // namespace llib::dxt

namespace suiryo::action::map {

class MapPictures;

// One grid of cells of a map, with the chip picture that draws it. Cells are
// indexed by column, then row, and held in one array, column after column,
// so a layer costs one allocation however its cells are shaped. Only the
// four picture layers draw.
class MapLayer final {
public:
    // IllegalArgumentException for a column or row count below 1.
    MapLayer(bool drawable, std::int32_t viewWidth, std::int32_t viewHeight, std::int32_t columns,
             std::int32_t rows);
    ~MapLayer();
    MapLayer(const MapLayer&) = delete;
    MapLayer& operator=(const MapLayer&) = delete;

    // The cell, or -1 outside the layer.
    std::int32_t getCell(std::int32_t i, std::int32_t j) const;
    // IllegalArgumentException naming the bad index outside the layer.
    void setCell(std::int32_t i, std::int32_t j, std::int32_t value);
    // The chip picture (top-left pixel transparent) cut into cells of the
    // given size, from the map's pictures; their exceptions on failure.
    void loadChips(MapPictures& pictures, std::int32_t cellWidth, std::int32_t cellHeight,
                   std::int32_t frameCount, const llib::LString& path);
    // Draws the chips inside the view (plus one block right and below)
    // through the open sprite batch. Steps the chip texture's frame (that is
    // how a cell is selected); changes nothing else.
    void draw(llib::dxt::DirectGraphics* graphics);

    bool drawable;
    std::int32_t viewWidth;
    std::int32_t viewHeight;
    std::int32_t columns;
    std::int32_t rows;
    std::int32_t scrollX = 0;
    std::int32_t scrollY = 0;
    // Cell (i, j) is cells[i * rows + j].
    std::vector<std::int32_t> cells;
    // Held by the map's pictures (shared with every layer and map that
    // names the same sheet at the same cell size), not by the layer.
    llib::dxt::material::Texture* chips = nullptr;
};

} // namespace suiryo::action::map
