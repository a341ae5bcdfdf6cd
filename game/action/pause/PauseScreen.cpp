/*
 * Runs the pause panel as a state machine that handleInput advances by one step per call. open
 * starts the slide in, and when backgroundY reaches 0 the icons get the focus and presses begin to
 * count. close stores a choice and starts the slide out, whose last frame returns that choice.
 * While the panel is open, focus sends the presses either to the scroll row or to the icons, and
 * focusIcons and focusItems switch between the two. create has to run before the rest.
 */
#include "game/action/pause/PauseScreen.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "framework/input/InputInterface.h"
#include "game/action/pause/ItemArea.h"
#include "game/action/pause/SelectIcon.h"
#include "game/action/pause/TmpItemArea.h"

namespace suiryo::action::pause {

using llib::dxt::event::BUTTON_PUSH;

namespace {

// The same bit values that ItemArea::handleInput tests, since the pressed bits are passed on to it
// unchanged.
constexpr std::int32_t kUp = 1;
constexpr std::int32_t kDown = 2;
constexpr std::int32_t kLeft = 4;
constexpr std::int32_t kRight = 8;

} // namespace

// Constructor and destructor are defined here because the unique_ptr members need the complete
// types, which the header only declares.
PauseScreen::PauseScreen() = default;
PauseScreen::~PauseScreen() = default;

void PauseScreen::create(std::int32_t height, data::PlayerData* data, std::int32_t width) {
    focus = ICONS;
    entry = RESUME;
    slideState = CLOSED;
    choice = -1;
    // Both keys go back to 0, which handleInput takes as unassigned, so they have to be set after
    // this call.
    decideKey = 0;
    pauseKey = 0;
    backgroundX = 0;
    backgroundY = 0;
    screenWidth = width;
    screenHeight = height;
    playerData = data;
    icon = std::make_unique<SelectIcon>();
    itemArea = std::make_unique<TmpItemArea>();
    background = std::make_unique<llib::dxt::material::Texture>();
    placeIcon();
}

void PauseScreen::open() {
    if (slideState != CLOSED) {
        return;
    }
    // Starts just below the visible screen. With a height of 600 and steps of 40 the slide takes
    // 15 frames.
    backgroundY = screenHeight;
    slideState = SLIDING_IN;
    choice = -1;
    if (itemArea && playerData) {
        itemArea->refresh(*playerData);
    }
}

void PauseScreen::placeIcon() {
    if (!icon) {
        return;
    }
    if (entry == RESUME) {
        icon->x = 530;
        icon->y = 551;
    } else if (entry == TITLE) {
        icon->x = 300;
        icon->y = 551;
    }
}

void PauseScreen::focusIcons() {
    focus = ICONS;
    if (icon) {
        icon->visible = true;
    }
    // The first opening has no current scroll yet.
    if (itemArea) {
        itemArea->deselectCurrent();
    }
    // Coming back to the icons puts the choice on RESUME, whatever was chosen before.
    entry = RESUME;
    placeIcon();
}

std::int32_t PauseScreen::focusItems(std::int32_t bits) {
    // Without a shown scroll the focus stays on the icons, so the searches below run only when
    // there is something to find.
    if (!itemArea || !itemArea->hasItems) {
        return bits;
    }
    focus = ITEMS;
    if (icon) {
        icon->visible = false;
    }
    if (bits & kUp) {
        itemArea->selectFromSecond();
    } else if (bits & kDown) {
        itemArea->selectFromFirst();
    }
    return bits;
}

void PauseScreen::close(std::int32_t chosen) {
    choice = chosen;
    slideState = SLIDING_OUT;
    backgroundY = 0;
}

std::int32_t PauseScreen::handleInput(llib::dxt::event::InputInterface* input) {
    std::int32_t pressed = 0;
    if (input) {
        // The held directions do not count: only new presses move the cursor.
        const std::int32_t held = input->poll() & ~(kUp | kDown | kLeft | kRight);
        // A negative poll result would set many bits at once, so it counts as no press: -1 without
        // the four direction bits is -16 and becomes 0.
        pressed = held < 0 ? 0 : held;
        for (const std::int32_t bit : {kUp, kDown, kLeft, kRight}) {
            if (input->getState(bit) == BUTTON_PUSH) {
                pressed |= bit;
            }
        }
        decidePressed = decideKey != 0 && input->getState(decideKey) == BUTTON_PUSH;
        pausePressed = pauseKey != 0 && input->getState(pauseKey) == BUTTON_PUSH;
    } else {
        decidePressed = false;
        pausePressed = false;
    }
    switch (slideState) {
    case SLIDING_IN:
        backgroundY -= SLIDE_STEP;
        // A step can overshoot when the height is no multiple of 40, hence the clamp. This frame's
        // presses are dropped; the next frame is the first to read them.
        if (backgroundY < 1) {
            backgroundY = 0;
            slideState = OPEN;
            focusIcons();
        }
        return 0;
    case SLIDING_OUT:
        backgroundY += SLIDE_STEP;
        if (backgroundY >= screenHeight) {
            backgroundY = screenHeight;
            slideState = CLOSED;
            // The choice goes out once: from the next frame the state is CLOSED and the answer is
            // 0.
            return choice;
        }
        return 0;
    case OPEN:
        handleOpen(pressed);
        return 0;
    default:
        return 0;
    }
}

void PauseScreen::handleOpen(std::int32_t pressed) {
    // Pause always means resume, and nothing else is read in that frame.
    if (pausePressed) {
        close(RESUME);
        return;
    }
    if (focus == ITEMS) {
        // focusItems sets ITEMS only when the row exists, so there is no null check here.
        const std::int32_t answer = itemArea->handleInput(pressed);
        if (answer == ItemArea::LEAVE_UP || answer == ItemArea::LEAVE_DOWN) {
            focusIcons();
        }
    } else if (focus == ICONS) {
        handleIcons(pressed);
    }
}

void PauseScreen::handleIcons(std::int32_t pressed) {
    if (icon) {
        // Two degrees a frame, a full turn in 180 frames: after 358 comes 360, which becomes 0.
        // The icon turns only while the icons have the focus.
        icon->angle += 2;
        if (icon->angle > 359) {
            icon->angle = 0;
        }
    }
    if (pressed & (kUp | kDown)) {
        (void)focusItems(pressed);
    }
    if (pressed & kLeft) {
        // TITLE is 5 and RESUME 6, so a step left from TITLE gives 4 and wraps to RESUME. Left and
        // right in one frame cancel out.
        if (--entry < TITLE) {
            entry = RESUME;
        }
        placeIcon();
    }
    if (pressed & kRight) {
        if (++entry > RESUME) {
            entry = TITLE;
        }
        placeIcon();
    }
    if (decidePressed) {
        close(entry);
    }
}

void PauseScreen::draw(llib::dxt::DirectGraphics* graphics) {
    const bool wasCentred = graphics->centred;
    graphics->centred = false;
    if (background && background->getTexture()) {
        graphics->drawSprite(background.get(), backgroundX, backgroundY, 1.0f);
    }
    // The row and the icon have fixed positions that do not follow backgroundY, so they are drawn
    // only once the panel is at rest.
    if (slideState == OPEN) {
        if (itemArea) {
            itemArea->draw(graphics);
        }
        if (icon) {
            icon->draw(graphics);
        }
    }
    // Needed even though the flag was set above, because an entry's draw leaves the context
    // centred.
    graphics->centred = wasCentred;
}

} // namespace suiryo::action::pause
