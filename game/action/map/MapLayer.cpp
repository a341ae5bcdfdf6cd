/*
 * Stores one grid of map cells and draws the part of it that the view shows. The constructor fixes
 * the grid's size and clears it, setCell() fills it and loadChips() supplies the picture; until
 * then draw() does nothing. Drawing turns the scroll position into a range of cells, reads them
 * through getCell() and picks the chip for each by its value. Negative cells are not pictures but
 * tell draw() how much to skip.
 */
#include "game/action/map/MapLayer.h"

#include "foundation/excp/Exception.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "game/action/map/MapPictures.h"

#include <algorithm>

namespace suiryo::action::map {

using llib::LString;
using llib::excp::IllegalArgumentException;

namespace {

// Both factors are widened before the multiplication, so a large grid does not overflow 32 bits.
// With 15 rows, cell (2, 3) is at 33.
std::size_t index(std::int32_t rows, std::int32_t i, std::int32_t j) {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(rows) +
           static_cast<std::size_t>(j);
}

} // namespace

MapLayer::MapLayer(bool drawable, std::int32_t viewWidth, std::int32_t viewHeight,
                   std::int32_t columns, std::int32_t rows)
    : drawable(drawable), viewWidth(viewWidth), viewHeight(viewHeight), columns(columns),
      rows(rows) {
    if (columns < 1 || rows < 1) {
        throw IllegalArgumentException(u"マップの大きさが不正です。");
    }
    // Cells no line sets read 0 (empty).
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
}

MapLayer::~MapLayer() = default;

std::int32_t MapLayer::getCell(std::int32_t i, std::int32_t j) const {
    if (i < 0 || i >= columns || j < 0 || j >= rows) {
        return -1;
    }
    return cells[index(rows, i, j)];
}

void MapLayer::setCell(std::int32_t i, std::int32_t j, std::int32_t value) {
    if (i < 0 || i >= columns) {
        LString text(u"iの値が範囲外です。：");
        throw IllegalArgumentException(text.append(i));
    }
    if (j < 0 || j >= rows) {
        LString text(u"jの値が範囲外です。：");
        throw IllegalArgumentException(text.append(j));
    }
    cells[index(rows, i, j)] = value;
}

void MapLayer::loadChips(MapPictures& pictures, std::int32_t cellWidth, std::int32_t cellHeight,
                         std::int32_t frameCount, const LString& path) {
    chips = pictures.chips(path, cellWidth, cellHeight, frameCount);
}

void MapLayer::draw(llib::dxt::DirectGraphics* graphics) {
    if (!drawable || !chips) {
        return;
    }
    llib::dxt::material::Texture& chip = *chips;
    const std::int32_t cw = chip.cellWidth;
    const std::int32_t ch = chip.cellHeight;
    if (cw < 1 || ch < 1) {
        return;
    }
    // C division and remainder: a negative scroll (a map smaller than the
    // view, or one sliding in) starts at column 0 with a negative offset.
    const std::int32_t firstColumn = scrollX / cw;
    const std::int32_t offsetX = scrollX % cw;
    const std::int32_t firstRow = scrollY / ch;
    const std::int32_t offsetY = scrollY % ch;
    // The extra column covers the block cut by the view's right edge. With a view 640 wide, cells
    // of 32 and scrollX 70, columns 2 to 22 are drawn, the first at -6 and the last at 634.
    const std::int32_t endColumn = std::min((viewWidth + scrollX) / cw + 1, columns);
    const std::int32_t endRow = std::min((viewHeight + scrollY) / ch + 1, rows);
    for (std::int32_t row = firstRow, sy = 0; row < endRow; ++row, ++sy) {
        for (std::int32_t column = firstColumn, sx = 0; column < endColumn; ++column, ++sx) {
            // The loop still counts sx and sy for these cells, which keeps the later ones in
            // place. It also keeps getCell() inside the layer, where its -1 for outside would pass
            // for a skip marker.
            if (column < 0 || row < 0) {
                continue; // outside the layer: nothing
            }
            const std::int32_t v = getCell(column, row);
            if (v == 0) {
                continue;
            }
            if (v < 0) {
                // A skip marker: the rest of this row, and -v - 1 rows more.
                const std::int64_t skip = -std::int64_t{v} - 1;
                // Compared in 64 bits before adding, so a huge skip cannot overflow row. A cell of
                // -3 in row 4 moves row to 6 and the loop goes on at 7; sy moves along so that the
                // rows below keep their place.
                if (row + skip >= endRow) {
                    row = endRow;
                } else {
                    row += static_cast<std::int32_t>(skip);
                    sy += static_cast<std::int32_t>(skip);
                }
                break;
            }
            chip.step(-1);
            chip.step(v);
            graphics->drawSprite(&chip, 0, sx * cw - offsetX, sy * ch - offsetY, 1.0f, 1.0f, cw / 2,
                                 ch / 2, 0xFFFFFFFFu);
        }
    }
}

} // namespace suiryo::action::map
