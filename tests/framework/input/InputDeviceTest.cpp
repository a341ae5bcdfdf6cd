/*
 * Runs keyboard and joystick polling, the factory that chooses between the two, and the button
 * mask helpers against a scripted input system. A test scripts a device status or pushes a state,
 * and poll turns that state into one mask: directions in the low four bits, buttons from 0x10
 * upwards. Status has to be scripted before setup or the factory call that reads it. Error boxes
 * land in a shared recorder, where the factory tests read their captions and texts.
 */
#include "foundation/excp/Exception.h"
#include "framework/input/ButtonData.h"
#include "framework/input/ButtonMask.h"
#include "framework/input/DirectInputFactory.h"
#include "framework/input/InputJoystick.h"
#include "framework/input/InputKeyboard.h"
#include "platform/input/ScriptedInput.h"
#include "tests/support/Headless.h"

#include <gtest/gtest.h>

namespace {

using namespace llib::dxt::event;
namespace dik = platform::dik;

class InputDeviceTest : public ::testing::Test {
protected:
    // The recorder is shared beyond this fixture, so it is emptied on both sides: the box counts
    // start from zero and nothing is left for later tests.
    void SetUp() override { testsupport::boxes().clear(); }
    void TearDown() override { testsupport::boxes().clear(); }
};

TEST_F(InputDeviceTest, KeyboardMapsEveryKeyToItsBit) {
    platform::ScriptedInputSystem system;
    InputKeyboard keyboard;
    ASSERT_TRUE(keyboard.setup(&system, nullptr));
    // Arrow keys and number pad keys share the direction bits, so two key codes can give the same
    // mask.
    const std::pair<int, std::int32_t> keys[] = {
        {dik::kUp, 0x1},       {dik::kNumPad8, 0x1},  {dik::kDown, 0x2},
        {dik::kNumPad2, 0x2},  {dik::kLeft, 0x4},     {dik::kNumPad4, 0x4},
        {dik::kRight, 0x8},    {dik::kNumPad6, 0x8},  {dik::kZ, 0x10},
        {dik::kX, 0x20},       {dik::kC, 0x40},       {dik::kV, 0x80},
        {dik::kA, 0x100},      {dik::kS, 0x200},      {dik::kRightControl, 0x400},
        {dik::kReturn, 0x800}, {dik::kSpace, 0x1000}, {dik::kEscape, 0x2000},
    };
    for (auto [code, mask] : keys) {
        system.pushKeys({code});
        // Comparing the whole mask also shows that the key of the previous round is no longer
        // held.
        EXPECT_EQ(keyboard.poll(), mask) << code;
    }
    system.pushKeys({dik::kLeft, dik::kRight});
    // Opposite keys are both reported: 0x4 | 0x8 = 0xC.
    EXPECT_EQ(keyboard.poll(), 0xC);
    // Without focus a pressed key has to read as nothing held.
    system.script().focus = false;
    system.pushKeys({dik::kZ});
    EXPECT_EQ(keyboard.poll(), 0);
}

TEST_F(InputDeviceTest, DeviceWithoutSetupPollsEveryBit) {
    InputKeyboard keyboard;
    InputJoystick joystick;
    // -1 has every bit set. The mask helpers count it as neither a direction nor a button, just
    // like 0.
    EXPECT_EQ(keyboard.poll(), -1);
    EXPECT_EQ(joystick.poll(), -1);
}

TEST_F(InputDeviceTest, JoystickAxesNeedMoreThanHalfAndExcludeOpposites) {
    platform::ScriptedInputSystem system;
    system.setJoystickStatus(platform::DeviceStatus::Opened);
    InputJoystick pad;
    ASSERT_TRUE(pad.setup(&system, nullptr));
    // Exactly 500 either way is still neutral and 501 counts. Negative x is left and negative y is
    // up, so (-1000, 1000) gives 0x4 | 0x2 = 0x6 and (1000, -1000) gives 0x8 | 0x1 = 0x9.
    struct Case {
        int x, y;
        std::int32_t mask;
    } cases[] = {{-500, 500, 0}, {-501, 0, 0x4}, {501, 0, 0x8},      {0, -501, 0x1},
                 {0, 501, 0x2},  {500, -500, 0}, {-1000, 1000, 0x6}, {1000, -1000, 0x9}};
    for (const Case& c : cases) {
        platform::JoystickState s;
        s.x = c.x;
        s.y = c.y;
        system.pushPad(s);
        EXPECT_EQ(pad.poll(), c.mask) << c.x << "," << c.y;
    }
    platform::JoystickState buttons;
    buttons.buttons[0] = buttons.buttons[9] = true;
    system.pushPad(buttons);
    // Button n maps to 0x10 << n, so index 9 gives 0x2000.
    EXPECT_EQ(pad.poll(), 0x10 | 0x2000);
}

TEST_F(InputDeviceTest, FactoryPrefersTheControllerElseTheKeyboard) {
    DirectInputFactory withPad;
    auto padSystem = std::make_unique<platform::ScriptedInputSystem>();
    padSystem->setJoystickStatus(platform::DeviceStatus::Opened);
    // The factory takes ownership here, so the status must be set while the test still holds the
    // pointer.
    withPad.setDirectInput(std::move(padSystem));
    // dynamic_cast turns null into null, so this also fails if the factory returns nothing.
    EXPECT_NE(dynamic_cast<InputJoystick*>(withPad.createInputInterface(nullptr)), nullptr);

    // No controller (the ordinary case): the keyboard, and no box.
    DirectInputFactory noPad;
    noPad.setDirectInput(std::make_unique<platform::ScriptedInputSystem>());
    EXPECT_NE(dynamic_cast<InputKeyboard*>(noPad.createInputInterface(nullptr)), nullptr);
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

TEST_F(InputDeviceTest, FactoryReportsControllerErrorsAndFallsBack) {
    DirectInputFactory factory;
    auto system = std::make_unique<platform::ScriptedInputSystem>();
    // Failed differs from a controller that is merely absent: it raises a box, yet the keyboard is
    // still returned.
    system->setJoystickStatus(platform::DeviceStatus::Failed);
    factory.setDirectInput(std::move(system));
    EXPECT_NE(dynamic_cast<InputKeyboard*>(factory.createInputInterface(nullptr)), nullptr);
    const auto records = testsupport::boxes().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].caption, u"DirectInputFactory::createInputInterface()");
    EXPECT_EQ(records[0].text, u"パッド検出中にエラーが起きました:EnumDeviceに失敗しました…");
}

TEST_F(InputDeviceTest, FactoryWithoutDevicesAnswersNull) {
    struct Case {
        platform::DeviceStatus keyboard;
        const char16_t* text;
    } cases[] = {{platform::DeviceStatus::NotFound, u"キーボードが発見されませんでした。"},
                 {platform::DeviceStatus::Failed, u"キーボードデバイスを生成できませんでした。"}};
    for (const Case& c : cases) {
        // The fixture clears only around the whole test, so each case has to drop the boxes of the
        // one before.
        testsupport::boxes().clear();
        DirectInputFactory factory;
        // Makes the absent controller raise a box too. It comes first, as the controller is tried
        // before the keyboard.
        factory.reportMissingPad = true;
        auto system = std::make_unique<platform::ScriptedInputSystem>();
        system->setKeyboardStatus(c.keyboard);
        factory.setDirectInput(std::move(system));
        EXPECT_EQ(factory.createInputInterface(nullptr), nullptr);
        const auto records = testsupport::boxes().records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].caption, u"パッド検出");
        EXPECT_EQ(records[1].caption, u"InputKeyboard.setup()");
        EXPECT_EQ(records[1].text, c.text);
    }
    // Without an input system nothing is tried at all.
    testsupport::boxes().clear();
    DirectInputFactory none;
    EXPECT_EQ(none.createInputInterface(nullptr), nullptr);
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

TEST_F(InputDeviceTest, ButtonDataEntriesOneToTen) {
    for (int i = 1; i <= 10; ++i) {
        // Entries count from 1: entry 1 is 0x10 and entry 10 is 0x10 << 9 = 0x2000.
        EXPECT_EQ(ButtonData::get(i), 0x10 << (i - 1));
    }
    ButtonData::set(1, 0x40);
    EXPECT_EQ(ButtonData::get(1), 0x40);
    // The table is static and outlives this test, so the default goes back for the tests that
    // follow.
    ButtonData::set(1, 0x10);
    for (int bad : {0, 11, -3}) {
        try {
            ButtonData::get(bad);
            ADD_FAILURE() << bad;
        } catch (const llib::excp::ArrayIndexOutOfBoundsException& e) {
            // The exception carries the zero-based index: entry 0 reports -1, 11 reports 10 and -3
            // reports -4.
            EXPECT_EQ(e.getMessage(),
                      llib::excp::ArrayIndexOutOfBoundsException(bad - 1).getMessage());
        }
    }
}

TEST_F(InputDeviceTest, MaskClassification) {
    // A direction is exactly one of the low four bits. In these cases an action is whatever is
    // left once 0, -1 and the single directions are taken out, so the diagonals 3 and 6 count as
    // actions.
    struct Case {
        std::int32_t v;
        bool direction, single, action;
    } cases[] = {{0, false, false, false},    {-1, false, false, false},  {1, true, true, false},
                 {8, true, true, false},      {3, false, false, true},    {0x10, false, true, true},
                 {0x2000, false, true, true}, {0x30, false, false, true}, {-2, false, true, true},
                 {6, false, false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(isDirection(c.v), c.direction) << c.v;
        EXPECT_EQ(isSingleButton(c.v), c.single) << c.v;
        EXPECT_EQ(isActionButton(c.v), c.action) << c.v;
    }
    // Only the low four bits remain, so 0x20 is dropped from 0x2F.
    EXPECT_EQ(directionBits(0x2F), 0xF);
}

} // namespace
