#pragma once

#include <cstdint>
#include <memory>

namespace llib::dxt {
class DirectGraphics;
namespace event {
class InputInterface;
}
namespace material {
class Texture;
}
} // namespace llib::dxt

namespace suiryo::action::data {
class PlayerData;
}

namespace suiryo::action::pause {

class ItemArea;
class SelectIcon;

// The pause panel: it slides up from the bottom, offers "back to the title"
// (left) and "resume" (right) with a turning icon, shows the collected
// scrolls with their explanations, and slides down again once a choice is
// made. The stage scene passes it the input every paused frame.
class PauseScreen {
public:
    // Focus.
    static constexpr std::int32_t ITEMS = 2;
    static constexpr std::int32_t ICONS = 3;
    // Entries (choices).
    static constexpr std::int32_t TITLE = 5;
    static constexpr std::int32_t RESUME = 6;
    // Slide states.
    static constexpr std::int32_t CLOSED = 16;
    static constexpr std::int32_t SLIDING_IN = 17;
    static constexpr std::int32_t OPEN = 18;
    static constexpr std::int32_t SLIDING_OUT = 19;
    static constexpr std::int32_t SLIDE_STEP = 40;

    PauseScreen();
    ~PauseScreen();
    PauseScreen(const PauseScreen&) = delete;
    PauseScreen& operator=(const PauseScreen&) = delete;

    // The fields for a screen of the given size, a new icon, scroll row and
    // empty background; the icon placed by the entry.
    void create(std::int32_t screenHeight, data::PlayerData* playerData, std::int32_t screenWidth);
    // Starts the slide in when closed (the scroll row refreshed from the
    // player data); nothing otherwise.
    void open();
    // One paused frame; the choice (TITLE or RESUME) when the slide out
    // ends, else 0.
    std::int32_t handleInput(llib::dxt::event::InputInterface* input);
    // Restores the context's centred flag.
    void draw(llib::dxt::DirectGraphics* graphics);
    void placeIcon();
    void focusIcons();
    std::int32_t focusItems(std::int32_t bits);

    std::int32_t focus = ICONS;
    std::int32_t entry = RESUME;
    std::int32_t slideState = CLOSED;
    std::int32_t choice = -1;
    std::int32_t decideKey = 0;
    std::int32_t pauseKey = 0;
    std::int32_t backgroundX = 0;
    std::int32_t backgroundY = 0;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::unique_ptr<SelectIcon> icon;
    std::unique_ptr<ItemArea> itemArea;
    std::unique_ptr<llib::dxt::material::Texture> background;
    data::PlayerData* playerData = nullptr;

private:
    void handleOpen(std::int32_t pressed);
    void handleIcons(std::int32_t pressed);
    void close(std::int32_t chosen);

    // This frame's presses of the two keys.
    bool decidePressed = false;
    bool pausePressed = false;
};

} // namespace suiryo::action::pause
