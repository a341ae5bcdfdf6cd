#include "game/config/EasyConfigScene.h"

#include "framework/component/SelectComponent.h"
#include "framework/component/SelectGroup.h"
#include "framework/input/ButtonData.h"
#include "game/data/Setting.h"
#include "game/menu/EasyMenuScene.h"
#include "sound/ISound.h"
#include "tests/foundation/io/Bytes.h"
#include "tests/game/menu/MenuSceneFixture.h"

#include <array>
#include <vector>

namespace menutest {
namespace {

using suiryo::config::EasyConfigScene;
using Masks = std::array<std::int32_t, 7>;

constexpr std::int32_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8, kZ = 16, kX = 32, kC = 64,
                       kV = 128, kA = 256, kS = 512, kCtrl = 1024, kReturn = 2048;
constexpr std::int32_t kFirstRun[] = {16, 32, 64, 256, 512, 512, 128};

class EasyConfigSceneTest : public MenuSceneTest {
protected:
    // From the title menu into the configuration screen, through its fade.
    void enterConfig() {
        start();
        updates(86);
        tap(kDown);
        frame(kZ);
        ASSERT_EQ(currentId(), 3);
        frame(0);
        updates(24);
        ASSERT_EQ(config().mode, 0x102);
        frame(0); // the 26th update ends the fade
        ASSERT_EQ(config().mode, 0x100);
    }
    EasyConfigScene& config() {
        return dynamic_cast<EasyConfigScene&>(*game->app().getCurrentScene());
    }
    suiryo::Setting& setting() { return game->app().getSetting(); }
    Masks masks() {
        const auto& s = setting();
        return {s.attack, s.jump, s.skill, s.soak, s.liberate, s.help, s.pause};
    }
    Masks buttonData() {
        Masks out{};
        for (std::int32_t i = 0; i < 7; ++i) {
            out[static_cast<std::size_t>(i)] = llib::dxt::event::ButtonData::get(i + 1);
        }
        return out;
    }
    std::vector<bool> labelsSelected() {
        std::vector<bool> out;
        for (const auto& label : config().labels) {
            out.push_back(label->selected);
        }
        return out;
    }
    // Down to a menu entry from the screen-mode entry.
    void goToEntry(int entry) {
        for (int i = 0; i < entry; ++i) {
            tap(kDown);
        }
        ASSERT_EQ(config().menu->index, entry);
    }
    // Into the key assignment and through its fade-in.
    void beginAssignment() {
        goToEntry(3);
        frame(kZ);
        ASSERT_EQ(config().mode, 0x202);
        updates(26);
        ASSERT_EQ(config().mode, 0x200);
        frame(0); // the assignment takes a button only after a frame with none
    }
};

TEST_F(EasyConfigSceneTest, FadesInOverTwentySixUpdatesAndShowsTheVolumes) {
    enterConfig();
    EXPECT_EQ(pixel(700, 50), kConfigBackground);
    // The screen-mode entry is selected; the key parts are see-through.
    EXPECT_EQ(pixel(40, 160), selectedLook(kConfigScreen));
    EXPECT_EQ(pixel(40, 230), normalLook(kConfigBgm));
    EXPECT_EQ(pixel(40, 390), normalLook(kConfigKey));
    EXPECT_EQ(pixel(40, 230 - 5), normalLook(kConfigBgm)); // no label over it
    // "100" centred on (550, 240) and (550, 315), in white.
    EXPECT_EQ(pixel(550, 240), kWhite);
    EXPECT_EQ(pixel(550, 315), kWhite);
}

TEST_F(EasyConfigSceneTest, VolumesStepByFiveWithinZeroToHundred) {
    struct Case {
        int entry;
        std::int32_t start;
        std::int32_t press;
        std::int32_t result;
        bool sent;
    } cases[] = {
        {1, 100, kRight, 100, false}, {1, 3, kLeft, 0, true},    {1, 50, kLeft, 45, true},
        {1, 50, kRight, 55, true},    {2, 100, kLeft, 95, true}, {2, 0, kLeft, 0, false},
        {2, 98, kRight, 100, true},   {1, 50, kUp, 50, false},
    };
    enterConfig();
    int entry = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entry << " " << c.start << " " << c.press);
        for (; entry < c.entry; ++entry) {
            tap(kDown);
        }
        std::int32_t& volume = c.entry == 1 ? setting().bgmVolume : setting().seVolume;
        volume = c.start;
        sounds->setBGMVolume(77);
        sounds->setSEVolume(77);
        llib::sound::ISound* start = sounds->getStartSE();
        (void)start->stop();
        frames(4, c.press); // held: one step only
        frame(0);
        EXPECT_EQ(volume, c.result);
        const std::int32_t sent = c.entry == 1 ? sounds->getBGMVolume() : sounds->getSEVolume();
        EXPECT_EQ(sent, c.sent ? c.result : 77);
        // A changed effect volume plays the start sound as a sample.
        EXPECT_EQ(start->isPlaying(), c.entry == 2 && c.sent);
        if (c.press == kUp) {
            tap(kDown);
        }
    }
}

// Assigning attack C, then (ignored) two buttons and a direction, then jump
// C again: attack moves to the lowest button none of the others holds.
TEST_F(EasyConfigSceneTest, KeyAssignmentSequence) {
    enterConfig();
    const Masks before = masks();
    ASSERT_EQ(before, (Masks{16, 32, 64, 256, 512, 512, 128}));
    beginAssignment();
    EXPECT_EQ(labelsSelected(), (std::vector<bool>{true, false, false, false, false, false}));
    // The menu has faded out and the key panel (the key picture's lower
    // half) and the labels are in.
    EXPECT_EQ(pixel(40, 160), selectedLook(kConfigKey));
    EXPECT_EQ(pixel(40, 230), selectedLook(kKey1));
    EXPECT_NE(pixel(550, 240), kWhite); // no volume numbers now

    struct Press {
        std::int32_t mask;
        std::vector<bool> selected;
        std::array<std::int32_t, 6> pending;
    } presses[] = {
        {kC, {true, true, false, false, false, false}, {kC, 0, 0, 0, 0, 0}},
        {kZ | kX, {true, true, false, false, false, false}, {kC, 0, 0, 0, 0, 0}},
        {kDown, {true, true, false, false, false, false}, {kC, 0, 0, 0, 0, 0}},
        {kC, {true, true, true, false, false, false}, {kZ, kC, 0, 0, 0, 0}},
        {kV, {true, true, true, true, false, false}, {kZ, kC, kV, 0, 0, 0}},
        {kA, {true, true, true, true, true, false}, {kZ, kC, kV, kA, 0, 0}},
        {kCtrl, {true, true, true, true, true, true}, {kZ, kC, kV, kA, kCtrl, 0}},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.mask);
        tap(p.mask);
        EXPECT_EQ(config().mode, 0x200);
        EXPECT_EQ(labelsSelected(), p.selected);
        EXPECT_EQ(config().pendingMasks, p.pending);
        EXPECT_EQ(masks(), before); // nothing reaches the settings half-way
    }
    // The last press completes it; the button stays held from here on.
    frame(kReturn);
    EXPECT_EQ(config().mode, 0x600);
    const Masks after{kZ, kC, kV, kA, kCtrl, kS, kReturn};
    EXPECT_EQ(masks(), after);
    EXPECT_EQ(buttonData(), after);
    EXPECT_EQ(labelsSelected(), std::vector<bool>(6, false));
    EXPECT_TRUE(sounds->getStartSE()->isPlaying());
    // "Button-k" beside each label: attack at (178, 240) shows Button-1.
    EXPECT_EQ(pixel(179, 241), kWhite);

    updates(51, kReturn);
    EXPECT_EQ(config().mode, 0x600);
    updates(1, kReturn);
    EXPECT_EQ(config().mode, 0x204);
    updates(26, kReturn);
    EXPECT_EQ(config().mode, 0x100);
    // Still held: the menu waits for every button to be let go.
    tap(kReturn | kDown);
    EXPECT_EQ(config().menu->index, 3);
    tap(kDown);
    EXPECT_EQ(config().menu->index, 4);
    frame(0);
    EXPECT_NE(pixel(179, 241), kWhite); // the key parts have faded out
}

// The action that held the new mask moves to the lowest button held by none
// of the six other masks (the other actions and help).
TEST_F(EasyConfigSceneTest, DuplicatesMoveToTheLowestFreeButton) {
    using Pending = std::array<std::int32_t, 6>;
    struct Case {
        Pending pending;
        std::int32_t help;
        EasyConfigScene::Action assigned;
        Pending resolved;
    } cases[] = {
        {{kC, kC, 0, 0, 0, 0}, kS, EasyConfigScene::kJump, {kZ, kC, 0, 0, 0, 0}},
        {{kZ, kX, kV, 0, 0, kZ}, kC, EasyConfigScene::kPause, {kA, kX, kV, 0, 0, kZ}},
        {{kX, kZ, kX, 0, 0, 0}, kS, EasyConfigScene::kSkill, {kC, kZ, kX, 0, 0, 0}},
        {{kZ, kX, kC, 0, 0, 0}, kS, EasyConfigScene::kSkill, {kZ, kX, kC, 0, 0, 0}},
    };
    enterConfig();
    beginAssignment();
    for (const Case& c : cases) {
        config().pendingMasks = c.pending;
        setting().help = c.help;
        config().resolveDuplicate(c.assigned, c.pending[static_cast<std::size_t>(c.assigned)]);
        EXPECT_EQ(config().pendingMasks, c.resolved);
    }
}

TEST_F(EasyConfigSceneTest, QuittingDuringTheAssignmentKeepsTheOldButtons) {
    enterConfig();
    beginAssignment();
    tap(kC);
    tap(kV);
    game.reset(); // the run ends here (close box, Yes): teardown saves
    const std::string saved = dir.read("setting.env");
    using testsupport::record;
    EXPECT_NE(saved.find(record(u"[KEYattack] = 16")), std::string::npos);
    EXPECT_NE(saved.find(record(u"[KEYjump] = 32")), std::string::npos);
    EXPECT_NE(saved.find(record(u"[KEYpause] = 128")), std::string::npos);
    EXPECT_EQ(saved.find(record(u"[KEYattack] = 0")), std::string::npos);
}

TEST_F(EasyConfigSceneTest, TheSceneDecidesWithTheButtonItStartedWith) {
    enterConfig();
    beginAssignment();
    for (std::int32_t m : {kX, kC, kV, kA, kS, kCtrl}) {
        tap(m);
    }
    updates(52 + 26);
    ASSERT_EQ(config().mode, 0x100);
    EXPECT_EQ(llib::dxt::event::ButtonData::get(1), kX);
    tap(kDown);
    tap(kX); // the new attack button does not decide here yet
    EXPECT_EQ(currentId(), 3);
    frame(kZ);
    EXPECT_EQ(currentId(), 2);
    auto& menu = dynamic_cast<suiryo::menu::EasyMenuScene&>(*game->app().getCurrentScene());
    EXPECT_EQ(menu.decideMask, kX); // the title menu takes the new one
}

TEST_F(EasyConfigSceneTest, ScreenModeSwitchAndTheCursor) {
    enterConfig();
    auto& window = game->window();
    auto& frameWindow = game->app().getFrame();
    const int cursor = window.cursorCount();
    struct Step {
        std::int32_t press;
        bool fullScreen;
        int choice;
        int cursorChange;
    } steps[] = {
        {kRight, false, 1, 0}, // moving the choice changes nothing yet
        {kZ, true, 1, -2},     // the switch hides the cursor (and the frame does too)
        {kZ, true, 1, -2},     // the mode in effect: nothing happens
        {kLeft, true, 0, -2},  {kDown, true, 1, -2}, // moving in the menu resets the choice
        {kUp, true, 1, -2},    {kLeft, true, 0, -2},
        {kZ, false, 0, -2}, // back to a window: shown by the frame, hidden again
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.press);
        tap(s.press);
        EXPECT_EQ(setting().fullScreen, s.fullScreen);
        EXPECT_EQ(frameWindow.fullScreenMode, s.fullScreen);
        EXPECT_EQ(window.fullScreen(), s.fullScreen);
        EXPECT_EQ(config().screenChoice->index, s.choice);
        EXPECT_EQ(window.cursorCount(), cursor + s.cursorChange);
        EXPECT_EQ(config().mode, 0x100);
    }
    EXPECT_EQ(pixel(40, 160), selectedLook(kConfigScreen)); // re-created after each switch
    game.reset();
    EXPECT_NE(dir.read("setting.env").find(testsupport::record(u"[SCREEN] = 1")),
              std::string::npos);
}

TEST_F(EasyConfigSceneTest, ReturnGoesBackToTheTitleMenu) {
    enterConfig();
    goToEntry(4);
    frame(kZ);
    EXPECT_EQ(currentId(), 2);
}

} // namespace
} // namespace menutest
