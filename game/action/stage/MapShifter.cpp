/*
 * Slides the outgoing and incoming maps by the same offset each frame, so the distance between
 * them stays fixed. A subclass picks the axis, and its constructor the sign of the step. The host
 * must be given through start, which also sets the scene's flags.
 */
#include "game/action/stage/MapShifter.h"

#include "game/action/map/Map.h"
#include "game/action/stage/StageHost.h"

namespace suiryo::action::stage::shift {

namespace {

// The stage scene's state while a map slides: transition and playing.
constexpr std::int32_t kSlidingFlags = 0x12;

void move(map::Map* m, std::int32_t dx, std::int32_t dy) {
    // Unclamped because a sliding map passes beyond its normal scroll range.
    m->setScrollUnclamped(m->scrollX + dx, m->scrollY + dy);
}

} // namespace

MapShifter::MapShifter(map::Map* from, map::Map* to, std::int32_t stepSize)
    : from(from), to(to), stepSize(stepSize) {}

void MapShifter::start(StageHost* h) {
    host = h;
    host->setSceneFlags(kSlidingFlags);
}

bool MapShifter::step() {
    counter = (counter + 1) % 10000;
    move(from, stepX(), stepY());
    move(to, stepX(), stepY());
    // The counter rises before this test, so with 20 frames the twentieth call returns true.
    return counter >= frames;
}

void MapShifter::drawBack(llib::dxt::DirectGraphics& graphics) {
    from->drawBack(&graphics);
    to->drawBack(&graphics);
}

void MapShifter::drawFront(llib::dxt::DirectGraphics& graphics) {
    from->drawFront(&graphics);
    to->drawFront(&graphics);
}

void MapShifter::finish() {
    to->setScroll(to->scrollX, to->scrollY);
}

LeftMapShifter::LeftMapShifter(map::Map* from, map::Map* to, std::int32_t screenWidth)
    : MapShifter(from, to, -(screenWidth / 20)) {}

RightMapShifter::RightMapShifter(map::Map* from, map::Map* to, std::int32_t screenWidth)
    : MapShifter(from, to, screenWidth / 20) {}

UpMapShifter::UpMapShifter(map::Map* from, map::Map* to, std::int32_t screenHeight)
    : MapShifter(from, to, -(screenHeight / 20)) {}

DownMapShifter::DownMapShifter(map::Map* from, map::Map* to, std::int32_t screenHeight)
    : MapShifter(from, to, screenHeight / 20) {}

} // namespace suiryo::action::stage::shift
