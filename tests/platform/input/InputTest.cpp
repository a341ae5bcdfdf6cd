/*
 * Checks the input layer without real hardware: axis scaling as plain arithmetic, and the scripted
 * devices as a game loop would poll them. A test opens a device from the scripted system, queues
 * states on that system, then reads them back through the device.
 */
#include "platform/input/Input.h"

#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

namespace {

TEST(InputTest, AxisScalingTruncatesAndClamps) {
    // 16383 * 1000 / 32767 is 499.98 and must give 499, so rounding would fail. The divisor has to
    // be 32767: with 32768, full deflection would truncate to 999.
    const std::pair<int, int> cases[] = {{0, 0},       {32767, 1000},   {-32768, -1000},
                                         {16383, 499}, {16384, 500},    {-16384, -500},
                                         {16417, 501}, {-32767, -1000}, {100, 3}};
    for (auto [in, out] : cases) {
        EXPECT_EQ(platform::scaleAxis(in), out) << in;
    }
}

TEST(InputTest, ScriptedKeyboardReadsOneStatePerPollThenNothing) {
    platform::ScriptedInputSystem system;
    std::unique_ptr<platform::KeyboardDevice> keyboard;
    ASSERT_EQ(system.openKeyboard(nullptr, keyboard), platform::DeviceStatus::Opened);
    system.pushKeys({platform::dik::kZ, platform::dik::kUp});
    platform::KeyState state;
    ASSERT_TRUE(keyboard->read(state));
    EXPECT_EQ(state[platform::dik::kZ], 0x80);
    EXPECT_EQ(state[platform::dik::kUp], 0x80);
    EXPECT_EQ(state[platform::dik::kX], 0);
    // The second poll succeeds with the queue used up, and it must overwrite the reused state, or
    // kZ would still read 0x80.
    ASSERT_TRUE(keyboard->read(state));
    EXPECT_EQ(state[platform::dik::kZ], 0);
}

TEST(InputTest, NoStateWithoutFocus) {
    platform::ScriptedInputSystem system;
    system.setJoystickStatus(platform::DeviceStatus::Opened);
    std::unique_ptr<platform::KeyboardDevice> keyboard;
    std::unique_ptr<platform::JoystickDevice> pad;
    ASSERT_EQ(system.openKeyboard(nullptr, keyboard), platform::DeviceStatus::Opened);
    ASSERT_EQ(system.openFirstJoystick(nullptr, pad), platform::DeviceStatus::Opened);
    system.pushKeys({platform::dik::kZ});
    platform::JoystickState held;
    held.x = 1000;
    held.buttons[0] = true;
    system.pushPad(held);
    // Focus goes after both states are queued, so the failed reads below cannot be put down to an
    // empty script.
    system.script().focus = false;
    platform::KeyState keys;
    platform::JoystickState state;
    EXPECT_FALSE(keyboard->read(keys));
    EXPECT_EQ(keys[platform::dik::kZ], 0);
    EXPECT_FALSE(pad->read(state));
    EXPECT_EQ(state.x, 0);
    EXPECT_FALSE(state.buttons[0]);
}

} // namespace
