#include "game/action/map/Map.h"

namespace suiryo::action::map {

std::int32_t Map::getUpValue(std::int32_t, std::int32_t) const { return 0; }
std::int32_t Map::getCeilingValue(std::int32_t, std::int32_t) const { return -1; }
std::int32_t Map::findFloorRow(std::int32_t, std::int32_t, std::int32_t) const { return -1; }
std::int32_t Map::findLowestFootRow(std::int32_t, std::int32_t, std::int32_t) const { return -1; }
std::int32_t Map::floorInBlock(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t, bool) const {
    return -1;
}
bool Map::overlapsSolid(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t) const {
    return false;
}
std::int32_t Map::findFloor(std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool) const {
    return -1;
}
std::int32_t Map::findEdgeFloor(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                std::int32_t) const {
    return -1;
}
std::int32_t Map::hitWall(const MapBox&, std::int32_t newX, std::int32_t, std::int32_t) const {
    return newX;
}
std::int32_t Map::hitCeiling(std::int32_t, std::int32_t y, std::int32_t, const MapBox&) const {
    return y;
}

} // namespace suiryo::action::map
