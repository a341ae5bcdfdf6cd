#pragma once

#include <cstdint>
#include <vector>

namespace platform::gfx {
class Device;
}

namespace llib::dxt {
class DirectGraphics;
}

namespace suiryo::action::data {
class PlayerData;
}

namespace suiryo::action::pause {

class ExplanationItem;

// The row of scrolls on the pause screen: which entries are shown, and the
// cursor over the shown ones. The searches assume at least one shown entry;
// the row is entered only when it has one.
class ItemArea {
public:
    // What handleInput asks the pause screen to do.
    static constexpr std::int32_t STAY = 0;
    static constexpr std::int32_t LEAVE_UP = 1;
    static constexpr std::int32_t LEAVE_DOWN = 2;

    ItemArea() = default;
    ItemArea(const ItemArea&) = delete;
    ItemArea& operator=(const ItemArea&) = delete;
    virtual ~ItemArea() = default;

    // The entries' visibility from the player's progress; nothing selected.
    virtual void refresh(const data::PlayerData& playerData) = 0;
    // The first shown entry from index 0 upward.
    virtual void selectFromFirst();
    // Index 1 if shown, else the nearest shown one counting down from it,
    // wrapping from 0 to the last.
    virtual void selectFromSecond();
    virtual void create(platform::gfx::Device* device) = 0;
    // Left and right move over the shown entries (wrapping) and answer STAY;
    // up answers LEAVE_UP, down LEAVE_DOWN, anything else STAY.
    virtual std::int32_t handleInput(std::int32_t bits);
    void draw(llib::dxt::DirectGraphics* graphics);
    // Clears the current entry's selected flag; nothing without one.
    void deselectCurrent();

    bool hasItems = false;
    std::int32_t x = 400;
    std::int32_t y = 205;
    ExplanationItem* current = nullptr;
    std::vector<ExplanationItem*> entries;
    std::int32_t currentIndex = 0;

protected:
    // Makes entry i current (the previous current loses its selected flag).
    void select(std::int32_t index);
    // The next shown entry from the current one in direction +1 or -1, wrapping.
    void moveCursor(std::int32_t direction);
};

} // namespace suiryo::action::pause
