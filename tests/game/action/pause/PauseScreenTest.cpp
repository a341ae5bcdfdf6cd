/*
 * Drives the pause screen one handleInput call per frame with scripted buttons, and checks its
 * slides, its two icons, the row of scrolls and the drawn pixels. The screen goes from closed
 * through sliding in to open, and through sliding out back to closed. Keys act only while it is
 * open. handleInput returns 0 until the slide out has ended and then returns the choice once made.
 * Which scrolls are shown depends on the player's progress at the time of opening.
 */
#include "game/action/pause/PauseScreen.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "framework/input/InputInterface.h"
#include "game/action/pause/ExplanationItem.h"
#include "game/action/pause/SelectIcon.h"
#include "game/action/pause/TmpItemArea.h"
#include "game/data/PlayerData.h"
#include "platform/graphics/DeviceFactory.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <set>

namespace suiryo::action::pause {
namespace {

using llib::dxt::event::BUTTON_NONE;
using llib::dxt::event::BUTTON_PUSH;

// Separate bits, so that one frame can push several buttons by combining them.
constexpr std::int32_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8;
constexpr std::int32_t kDecide = 16, kPause = 1024;

// Buttons pushed in this frame only.
class PushedInput final : public llib::dxt::event::InputInterface {
public:
    void configure(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    bool setup(platform::InputSystem*, platform::WindowHandle) override { return true; }
    std::int32_t poll() override { return pushed; }
    std::int32_t getState(std::int32_t mask) override {
        // Every button of the mask must be pushed, and an empty mask counts as not pushed although
        // the comparison alone would accept it.
        return (pushed & mask) == mask && mask != 0 ? BUTTON_PUSH : BUTTON_NONE;
    }
    void update() override {}

    std::int32_t pushed = 0;
};

// Gives each test a fresh screen with its keys set but not yet opened, so a test can change the
// player's progress first.
class Pause : public ::testing::Test {
protected:
    Pause() {
        screen.create(600, &player, 800);
        // Only decide and pause are assigned here. The direction constants above therefore have to
        // match the bits that the screen asks for by itself.
        screen.decideKey = kDecide;
        screen.pauseKey = kPause;
    }
    // One paused frame with these buttons pushed.
    std::int32_t frame(std::int32_t pushed = 0) {
        input.pushed = pushed;
        return screen.handleInput(&input);
    }
    // A failed assertion in here leaves only this helper, and the calling test carries on.
    void openFully() {
        screen.open();
        for (int i = 0; i < 15; ++i) {
            ASSERT_EQ(frame(), 0);
        }
        ASSERT_EQ(screen.slideState, PauseScreen::OPEN);
    }
    // The cast is unchecked and relies on create having installed a TmpItemArea.
    TmpItemArea& row() { return static_cast<TmpItemArea&>(*screen.itemArea); }
    ExplanationItem* selected() {
        for (ExplanationItem* e : row().entries) {
            if (e->selected) {
                return e;
            }
        }
        return nullptr;
    }

    // Declared before player, so the directory is there when the player data is built and goes
    // away only after it is destroyed.
    testsupport::TempDir dir; // PlayerData's file lives in the working directory
    data::PlayerData player;
    PauseScreen screen;
    PushedInput input;
};

TEST_F(Pause, SlidesTakeFifteenFramesAndKeysWaitForTheSlide) {
    screen.open();
    EXPECT_EQ(screen.backgroundY, 600);
    // The panel covers 600 pixels in 15 frames, 40 per frame. After frame 14 it stands at 40 and
    // still ignores every key.
    for (int i = 1; i < 15; ++i) {
        EXPECT_EQ(frame(kDecide | kPause | kLeft), 0);
        EXPECT_EQ(screen.backgroundY, 600 - 40 * i);
        EXPECT_EQ(screen.slideState, PauseScreen::SLIDING_IN);
    }
    // The frame that completes the slide does not take keys either: decide is pushed, yet the
    // screen stays open.
    EXPECT_EQ(frame(kDecide), 0);
    EXPECT_EQ(screen.slideState, PauseScreen::OPEN);
    EXPECT_EQ(screen.backgroundY, 0);
    EXPECT_EQ(screen.entry, PauseScreen::RESUME);

    EXPECT_EQ(frame(kLeft), 0);
    EXPECT_EQ(screen.entry, PauseScreen::TITLE);
    EXPECT_EQ(screen.icon->x, 300);
    EXPECT_EQ(frame(kDecide), 0);
    // The frame that decided does not move the slide on, so 14 silent frames follow it and the
    // fifteenth returns the choice.
    for (int i = 1; i < 15; ++i) {
        EXPECT_EQ(frame(kRight | kDecide), 0) << "the choice waits for the slide out";
        EXPECT_EQ(screen.entry, PauseScreen::TITLE);
    }
    EXPECT_EQ(frame(), PauseScreen::TITLE);
    EXPECT_EQ(screen.slideState, PauseScreen::CLOSED);
    EXPECT_EQ(screen.backgroundY, 600);
}

TEST_F(Pause, IconsWrapBothWaysAndPauseMeansResumeEvenWithDecide) {
    openFully();
    struct Step {
        std::int32_t pushed;
        std::int32_t entry;
        // With two icons, left and right both lead to the other one: 300 is the title and 530 is
        // resume.
        std::int32_t iconX;
    } steps[] = {{kRight, PauseScreen::TITLE, 300},
                 {kRight, PauseScreen::RESUME, 530},
                 {kLeft, PauseScreen::TITLE, 300},
                 {kLeft, PauseScreen::RESUME, 530},
                 {kLeft, PauseScreen::TITLE, 300}};
    for (const Step& s : steps) {
        (void)frame(s.pushed);
        EXPECT_EQ(screen.entry, s.entry);
        EXPECT_EQ(screen.icon->x, s.iconX);
        EXPECT_EQ(screen.icon->y, 551);
    }
    // The title entry is selected, but pause in the same frame as decide resumes.
    (void)frame(kPause | kDecide);
    // The steps above end on the title, so RESUME here can only come from the pause key taking
    // precedence over decide.
    EXPECT_EQ(screen.choice, PauseScreen::RESUME);
    int result = 0;
    for (int i = 0; i < 15 && result == 0; ++i) {
        result = frame();
    }
    EXPECT_EQ(result, PauseScreen::RESUME);
}

TEST_F(Pause, WithoutScrollsUpAndDownStayOnTheIcons) {
    // The first opening has no current scroll: leaving for the icons must not
    // touch one.
    openFully();
    (void)frame(kUp);
    (void)frame(kDown);
    EXPECT_EQ(screen.focus, PauseScreen::ICONS);
    EXPECT_TRUE(screen.icon->visible);
    EXPECT_FALSE(row().hasItems);
}

TEST_F(Pause, ScrollsShownFollowTheProgressAndTheCursorSkipsHiddenOnes) {
    player.hasSkillJN = true; // TengeNoSho only
    openFully();
    EXPECT_FALSE(row().mitibiki->visible);
    EXPECT_FALSE(row().renge->visible);
    EXPECT_TRUE(row().tenge->visible);
    // With a single scroll up and down behave alike: either key enters the row, and the same key
    // again leaves it with the icon entry unchanged.
    for (std::int32_t key : {kUp, kDown}) {
        (void)frame(key);
        EXPECT_EQ(screen.focus, PauseScreen::ITEMS);
        EXPECT_FALSE(screen.icon->visible);
        EXPECT_EQ(selected(), row().tenge.get());
        (void)frame(kLeft);
        EXPECT_EQ(selected(), row().tenge.get()) << "wraps onto itself";
        (void)frame(key);
        EXPECT_EQ(screen.focus, PauseScreen::ICONS);
        EXPECT_EQ(selected(), nullptr);
        EXPECT_EQ(screen.entry, PauseScreen::RESUME);
    }
    // Decide does nothing on the scroll row; pause still resumes.
    (void)frame(kUp);
    (void)frame(kDecide);
    EXPECT_EQ(screen.slideState, PauseScreen::OPEN);
    (void)frame(kPause);
    EXPECT_EQ(screen.slideState, PauseScreen::SLIDING_OUT);
    EXPECT_EQ(screen.choice, PauseScreen::RESUME);
}

TEST_F(Pause, LeftAndRightWrapOverTheShownScrolls) {
    // These three conditions show the middle, left and right scroll in turn.
    player.hasSkillN = true;
    player.scrollIds = {TmpItemArea::MITIBIKI_ID};
    player.hasSkillJN = true;
    openFully();
    (void)frame(kUp); // from the middle entry
    EXPECT_EQ(selected(), row().renge.get());
    // Starting from the middle, right goes to the last scroll, wraps to the first and returns to
    // the middle.
    const ExplanationItem* right[] = {row().tenge.get(), row().mitibiki.get(), row().renge.get()};
    for (const ExplanationItem* expected : right) {
        (void)frame(kRight);
        EXPECT_EQ(selected(), expected);
    }
    (void)frame(kLeft);
    EXPECT_EQ(selected(), row().mitibiki.get());
    (void)frame(kLeft);
    EXPECT_EQ(selected(), row().tenge.get());
    (void)frame(kDown);
    (void)frame(kDown); // the first shown from the left
    EXPECT_EQ(selected(), row().mitibiki.get());

    // Without skill N the middle is hidden: right skips it.
    player.hasSkillN = false;
    (void)frame(kPause);
    // The slide out has to finish before the screen is opened again. The progress changed above is
    // picked up by that opening.
    for (int i = 0; i < 15; ++i) {
        (void)frame();
    }
    openFully();
    EXPECT_EQ(selected(), nullptr) << "opening clears the selection";
    (void)frame(kUp);
    EXPECT_EQ(selected(), row().mitibiki.get()) << "counting down from the middle";
    (void)frame(kRight);
    EXPECT_EQ(selected(), row().tenge.get());
}

TEST(PauseDraw, TheOpenPanelShowsItsScrollsAndTheSelectedExplanation) {
    testsupport::TempDir dir;
    data::PlayerData player;
    player.hasSkillN = true;
    auto device = platform::gfx::SoftwareDeviceFactory().create({});
    llib::dxt::DirectGraphics graphics(device.get());
    PauseScreen screen;
    screen.create(600, &player, 800);
    ASSERT_TRUE(screen.background->createColorTexture(device.get(), 800, 600, 0xFF202020u));
    TmpItemArea& row = static_cast<TmpItemArea&>(*screen.itemArea);
    auto normal = std::make_unique<llib::dxt::material::Texture>();
    auto chosen = std::make_unique<llib::dxt::material::Texture>();
    ASSERT_TRUE(normal->createColorTexture(device.get(), 64, 64, 0xFF00FF00u));
    ASSERT_TRUE(chosen->createColorTexture(device.get(), 64, 64, 0xFFFF0000u));
    // These two textures stay owned by the test and are passed as plain pointers, while the
    // explanation belongs to the entry itself.
    row.renge->setTexture(normal.get());
    row.renge->setSelectedTexture(chosen.get());
    row.renge->explanation = std::make_unique<llib::dxt::material::Texture>();
    ASSERT_TRUE(row.renge->explanation->createColorTexture(device.get(), 560, 200, 0xFF0000FFu));
    screen.decideKey = kDecide;
    screen.pauseKey = kPause;
    PushedInput input;
    // The lambda returns nothing, which the ASSERT macros require of the function they stand in.
    const auto draw = [&] {
        ASSERT_TRUE(device->clear(0xFF000000u));
        ASSERT_TRUE(device->beginScene());
        graphics.startSprite();
        screen.draw(&graphics);
        graphics.endSprite();
        device->endScene();
    };
    screen.open();
    // Five frames move the panel up by 200, so its top edge is at 400, between the two pixels read
    // below.
    for (int i = 0; i < 5; ++i) {
        (void)screen.handleInput(&input);
    }
    draw();
    EXPECT_EQ(device->backBuffer().pixel(400, 399), 0xFF000000u) << "sliding: still low";
    EXPECT_EQ(device->backBuffer().pixel(400, 401), 0xFF202020u);
    // Ten more frames complete the fifteen and leave the panel open at 0.
    for (int i = 0; i < 10; ++i) {
        (void)screen.handleInput(&input);
    }
    draw();
    EXPECT_EQ(device->backBuffer().pixel(400, 205), 0xFF00FF00u);
    EXPECT_EQ(device->backBuffer().pixel(300, 205), 0xFF202020u) << "no MitibikiNoSho";
    EXPECT_EQ(device->backBuffer().pixel(130, 320), 0xFF202020u) << "no explanation yet";
    // Down moves from the icons to the scroll row, where the only scroll shown becomes selected.
    // It changes to its red texture and its blue explanation appears.
    input.pushed = kDown;
    (void)screen.handleInput(&input);
    draw();
    EXPECT_EQ(device->backBuffer().pixel(400, 205), 0xFFFF0000u);
    EXPECT_EQ(device->backBuffer().pixel(130, 320), 0xFF0000FFu);
    // Just left of the explanation the panel itself must still show.
    EXPECT_EQ(device->backBuffer().pixel(119, 320), 0xFF202020u);
    EXPECT_FALSE(graphics.centred);
}

} // namespace
} // namespace suiryo::action::pause
