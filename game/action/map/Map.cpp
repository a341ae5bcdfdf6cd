/*
 * Keeps a loaded map's scroll, draws its pictures around the objects and answers questions about
 * its cells. A scroll set on the map is copied into each layer, so the layers draw at the same
 * offset. getMoveEvent turns a world position into a cell and its event, while findEdgeEvent and
 * findEventCell go the other way, from a value to a cell. These lookups read cells through
 * moveEvent, which copes with a missing layer.
 */
#include "game/action/map/Map.h"

#include "framework/cache/TextureCache.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

namespace suiryo::action::map {

// Only the view size is known here; the block sizes stay 0 until a load, and getMoveEvent answers
// -1 for such a map.
Map::Map(std::int32_t viewWidth, std::int32_t viewHeight)
    : viewWidth(viewWidth), viewHeight(viewHeight) {}

// The background first, then the layers from first to last; a cache of the
// map's own goes last, after everything that points into it.
Map::~Map() {
    background = nullptr;
    // These lists hold plain pointers to layers owned by the fields reset below, so they are
    // emptied before their targets go.
    layers.clear();
    frontLayers.clear();
    backLayers.clear();
    for (auto* field : {&asibaLayer, &enemyLayer, &moveEventLayer, &backBackLayer, &backFrontLayer,
                        &frontBackLayer, &frontFrontLayer}) {
        field->reset();
    }
}

void Map::setScroll(std::int32_t x, std::int32_t y) {
    // The upper bound is tested first: a map narrower than the view gets a
    // negative scroll (it is drawn from the view's left edge shifted).
    scrollX = x;
    // With a map 600 wide and a view of 640 the bound is -40, so x 0 exceeds it and the scroll
    // becomes -40. Testing x < 0 first would let 0 through.
    if (x > pixelWidth - viewWidth) {
        scrollX = pixelWidth - viewWidth;
    } else if (x < 0) {
        scrollX = 0;
    }
    scrollY = y;
    if (y > pixelHeight - viewHeight) {
        scrollY = pixelHeight - viewHeight;
    } else if (y < 0) {
        scrollY = 0;
    }
    setScrollUnclamped(scrollX, scrollY);
}

void Map::setScrollUnclamped(std::int32_t x, std::int32_t y) {
    scrollX = x;
    scrollY = y;
    for (MapLayer* layer : layers) {
        if (layer != nullptr) {
            layer->scrollX = x;
            layer->scrollY = y;
        }
    }
}

void Map::drawBack(llib::dxt::DirectGraphics* graphics) {
    if (showBackground && background) {
        // Left cleared: what follows draws by top-left corners.
        graphics->centred = false;
        graphics->drawSprite(background, 0, 0, 0, 1.0f, 1.0f, background->cellWidth >> 1,
                             background->cellHeight >> 1, 0xFFFFFFFFu);
    }
    for (MapLayer* layer : backLayers) {
        if (layer != nullptr) {
            layer->draw(graphics);
        }
    }
}

void Map::drawFront(llib::dxt::DirectGraphics* graphics) {
    for (MapLayer* layer : frontLayers) {
        if (layer != nullptr) {
            layer->draw(graphics);
        }
    }
}

// Tries the door rule first, then the right, left, bottom and top edges; the first rule that
// applies decides.
std::int32_t Map::getMoveEvent(std::int32_t x, std::int32_t y, bool upHeld, std::int32_t& column,
                               std::int32_t& row, MoveEdge* edge) const {
    MoveEdge found = MoveEdge::None;
    std::int32_t result = 0;
    if (edge != nullptr) {
        *edge = MoveEdge::None;
    }
    if (blockWidth < 1 || blockHeight < 1) {
        // Not loaded: there is no layer to ask.
        column = 0;
        row = 0;
        return -1;
    }
    column = x / blockWidth;
    row = y / blockHeight;
    // Doors count only in cells off the map's border.
    if (upHeld && column > 0 && column < columns - 1 && row > 0 && row < rows - 1) {
        result = moveEvent(column, row);
        found = MoveEdge::Door;
    } else if (x > pixelWidth && moveEvent(columns - 1, row) > 0) {
        result = moveEvent(column - 1, row);
        column = columns - 1;
        found = MoveEdge::Right;
    } else if (x <= 0 && moveEvent(0, row) > 0) {
        result = moveEvent(0, row);
        column = 0;
        found = MoveEdge::Left;
    } else if (y > pixelHeight && moveEvent(column, rows - 1) > 0) {
        result = moveEvent(column, row - 1);
        row = rows - 1;
        found = MoveEdge::Bottom;
    } else if (y <= 0 && moveEvent(column, 0) > 0) {
        result = moveEvent(column, 0);
        row = 0;
        found = MoveEdge::Top;
    }
    if (edge != nullptr) {
        *edge = result > 0 ? found : MoveEdge::None;
    }
    return result;
}

std::int32_t Map::findEdgeEvent(std::int32_t edge, std::int32_t mapId) const {
    switch (edge) {
    case 2:
    case 3: {
        // Both side edges share one scan from the top; only the fixed column differs, 0 or 19 on a
        // map of 20 columns.
        const std::int32_t column = edge == 2 ? 0 : columns - 1;
        for (std::int32_t r = 0; r < rows; ++r) {
            if (moveEvent(column, r) == mapId) {
                return r;
            }
        }
        return -1;
    }
    case 4:
    case 5: {
        const std::int32_t r = edge == 4 ? 0 : rows - 1;
        for (std::int32_t c = 0; c < columns; ++c) {
            if (moveEvent(c, r) == mapId) {
                return c;
            }
        }
        return -1;
    }
    default:
        return -1;
    }
}

void Map::findEventCell(std::int32_t value, std::int32_t& column, std::int32_t& row) const {
    for (std::int32_t c = 0; c < columns; ++c) {
        for (std::int32_t r = 0; r < rows; ++r) {
            if (moveEvent(c, r) == value) {
                column = c;
                row = r;
                return;
            }
        }
    }
    // The same answer as a match in cell (0, 0), so a caller that must tell them apart has to
    // check that cell with moveEvent.
    column = 0;
    row = 0;
}

std::int32_t Map::asiba(std::int32_t c, std::int32_t r) const {
    return asibaLayer ? asibaLayer->getCell(c, r) : -1;
}

// The -1 of a missing layer is not above 0, so the edge rules of getMoveEvent do not apply then.
std::int32_t Map::moveEvent(std::int32_t c, std::int32_t r) const {
    return moveEventLayer ? moveEventLayer->getCell(c, r) : -1;
}

std::int32_t Map::enemyAt(std::int32_t c, std::int32_t r) const {
    return enemyLayer ? enemyLayer->getCell(c, r) : -1;
}

} // namespace suiryo::action::map
