#pragma once

#include <cstdint>

namespace llib::dxt {
class DirectGraphics;
}

namespace suiryo::action::stage {
class StageHost;
}

namespace suiryo::action::stage::shift {

// A running map transition. It deletes nothing it was given: the maps
// belong to the stage, and its effects pass to the scene's effect layer when
// they start.
class Shifter {
public:
    Shifter() = default;
    Shifter(const Shifter&) = delete;
    Shifter& operator=(const Shifter&) = delete;
    virtual ~Shifter() = default;

    virtual void start(StageHost* host) = 0;
    // One frame; true when the switch point is reached.
    virtual bool step() = 0;
    virtual void drawBack(llib::dxt::DirectGraphics& graphics) = 0;
    virtual void drawFront(llib::dxt::DirectGraphics& graphics) = 0;

    // Where the player is put in the new map.
    std::int32_t entryX = 0;
    std::int32_t entryY = 0;
};

} // namespace suiryo::action::stage::shift
