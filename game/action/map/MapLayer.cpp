#include "game/action/map/MapLayer.h"

#include "foundation/excp/Exception.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

namespace suiryo::action::map {

using llib::LString;
using llib::excp::IllegalArgumentException;

MapLayer::MapLayer(bool drawable, std::int32_t viewWidth, std::int32_t viewHeight,
                   std::int32_t columns, std::int32_t rows)
    : drawable(drawable), viewWidth(viewWidth), viewHeight(viewHeight), columns(columns),
      rows(rows) {
    if (columns < 1 || rows < 1) {
        throw IllegalArgumentException(u"マップの大きさが不正です。");
    }
    // Cells no line sets read 0 (empty).
    cells.assign(static_cast<std::size_t>(columns),
                 std::vector<std::int32_t>(static_cast<std::size_t>(rows), 0));
}

MapLayer::~MapLayer() = default;

std::int32_t MapLayer::getCell(std::int32_t i, std::int32_t j) const {
    if (i < 0 || i >= columns || j < 0 || j >= rows) {
        return -1;
    }
    return cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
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
    cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = value;
}

void MapLayer::loadChips(platform::gfx::Device* device, std::int32_t cellWidth,
                         std::int32_t cellHeight, std::int32_t frameCount, const LString& path) {
    auto fresh = std::make_unique<llib::dxt::material::Texture>();
    (void)fresh->readAutoSeeThrough(device, path, cellWidth, cellHeight, frameCount);
    chips = std::move(fresh);
}

void MapLayer::draw(llib::dxt::DirectGraphics* graphics) {
    (void)graphics;
}

} // namespace suiryo::action::map
