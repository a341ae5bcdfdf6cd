#pragma once

#include "game/action/stage/Shifter.h"

#include <cstdint>

namespace suiryo::action::map {
class Map;
}

namespace suiryo::action::stage::shift {

// Slides both maps by one screen over `frames` frames: the old map moves out
// while the new one, started one screen off, moves in.
class MapShifter : public Shifter {
public:
    MapShifter(map::Map* from, map::Map* to, std::int32_t stepSize);

    // The stage scene's state becomes transition and playing (0x12).
    void start(StageHost* host) override;
    // Both maps move by one step; true once `frames` steps are done.
    bool step() override;
    void drawBack(llib::dxt::DirectGraphics& graphics) override;
    void drawFront(llib::dxt::DirectGraphics& graphics) override;
    virtual std::int32_t stepX() const = 0;
    virtual std::int32_t stepY() const = 0;
    // Clamps the new map's scroll; the stage does not call it.
    virtual void finish();

    map::Map* from;
    map::Map* to;
    StageHost* host = nullptr;
    std::int32_t counter = 0;
    // Pixels per frame along the moving axis.
    std::int32_t stepSize;
    std::int32_t frames = 20;
};

// Leaving by the left edge: -(screen width / 20) per frame.
class LeftMapShifter final : public MapShifter {
public:
    LeftMapShifter(map::Map* from, map::Map* to, std::int32_t screenWidth);
    std::int32_t stepX() const override { return stepSize; }
    std::int32_t stepY() const override { return 0; }
};

class RightMapShifter final : public MapShifter {
public:
    RightMapShifter(map::Map* from, map::Map* to, std::int32_t screenWidth);
    std::int32_t stepX() const override { return stepSize; }
    std::int32_t stepY() const override { return 0; }
};

class UpMapShifter final : public MapShifter {
public:
    UpMapShifter(map::Map* from, map::Map* to, std::int32_t screenHeight);
    std::int32_t stepX() const override { return 0; }
    std::int32_t stepY() const override { return stepSize; }
};

class DownMapShifter final : public MapShifter {
public:
    DownMapShifter(map::Map* from, map::Map* to, std::int32_t screenHeight);
    std::int32_t stepX() const override { return 0; }
    std::int32_t stepY() const override { return stepSize; }
};

} // namespace suiryo::action::stage::shift
