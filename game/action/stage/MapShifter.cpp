#include "game/action/stage/MapShifter.h"

#include "game/action/map/Map.h"

namespace suiryo::action::stage::shift {

MapShifter::MapShifter(map::Map* from, map::Map* to, std::int32_t stepSize)
    : from(from), to(to), stepSize(stepSize) {}

void MapShifter::start(StageHost* h) { host = h; }
bool MapShifter::step() { return false; }
void MapShifter::drawBack(llib::dxt::DirectGraphics&) {}
void MapShifter::drawFront(llib::dxt::DirectGraphics&) {}
void MapShifter::finish() {}

LeftMapShifter::LeftMapShifter(map::Map* from, map::Map* to, std::int32_t screenWidth)
    : MapShifter(from, to, -(screenWidth / 20)) {}
RightMapShifter::RightMapShifter(map::Map* from, map::Map* to, std::int32_t screenWidth)
    : MapShifter(from, to, screenWidth / 20) {}
UpMapShifter::UpMapShifter(map::Map* from, map::Map* to, std::int32_t screenHeight)
    : MapShifter(from, to, -(screenHeight / 20)) {}
DownMapShifter::DownMapShifter(map::Map* from, map::Map* to, std::int32_t screenHeight)
    : MapShifter(from, to, screenHeight / 20) {}

} // namespace suiryo::action::stage::shift
