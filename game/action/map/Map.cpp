#include "game/action/map/Map.h"

#include "framework/graphics/Texture.h"

namespace suiryo::action::map {

Map::Map(std::int32_t viewWidth, std::int32_t viewHeight)
    : viewWidth(viewWidth), viewHeight(viewHeight) {}

Map::~Map() = default;

void Map::load(const llib::LString&, platform::gfx::Device*) {}
void Map::setScroll(std::int32_t, std::int32_t) {}
void Map::setScrollUnclamped(std::int32_t, std::int32_t) {}
void Map::drawBack(llib::dxt::DirectGraphics*) {}
void Map::drawFront(llib::dxt::DirectGraphics*) {}
std::int32_t Map::getMoveEvent(std::int32_t, std::int32_t, bool, std::int32_t& column,
                               std::int32_t& row, MoveEdge*) const {
    column = 0;
    row = 0;
    return 0;
}
std::int32_t Map::findEdgeEvent(std::int32_t, std::int32_t) const { return -1; }
void Map::findEventCell(std::int32_t, std::int32_t& column, std::int32_t& row) const {
    column = 0;
    row = 0;
}
std::int32_t Map::asiba(std::int32_t c, std::int32_t r) const {
    return asibaLayer ? asibaLayer->getCell(c, r) : -1;
}
std::int32_t Map::moveEvent(std::int32_t c, std::int32_t r) const {
    return moveEventLayer ? moveEventLayer->getCell(c, r) : -1;
}
std::int32_t Map::enemyAt(std::int32_t c, std::int32_t r) const {
    return enemyLayer ? enemyLayer->getCell(c, r) : -1;
}

} // namespace suiryo::action::map
