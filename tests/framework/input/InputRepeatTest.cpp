#include "framework/input/InputRepeat.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace llib::dxt::event;

// Repeat records driven by a mask the test sets per update.
class MaskInput final : public InputRepeat {
public:
    bool setup(platform::InputSystem*, platform::WindowHandle) override { return true; }
    std::int32_t poll() override { return mask; }
    std::int32_t mask = 0;
};

// Runs `pattern` ('#' held, '.' up) on button 0x10 and answers one letter per
// update: P push, R release, '-' none.
std::string run(int mode, int interval, int delay, int limit, const std::string& pattern) {
    MaskInput in;
    in.configure(0x10, mode, interval, delay, limit);
    std::string out;
    for (char c : pattern) {
        in.mask = c == '#' ? 0x10 : 0;
        in.update();
        const auto s = in.getState(0x10);
        out += s == BUTTON_PUSH ? 'P' : s == BUTTON_RELEASE ? 'R' : '-';
    }
    return out;
}

TEST(InputRepeatTest, ModesAsTheyFire) {
    struct Case {
        int mode, interval, delay, limit;
        std::string pattern, want;
    } cases[] = {
        // mode 0: one push on the first held frame, one release after letting go
        {0, 0, 0, 0, "#####..", "P----R-"},
        // one-update taps report no release edge in modes 0-3
        {0, 0, 0, 0, "#.#.", "P-P-"},
        {1, 0, 0, 0, "###.", "PPPR"},
        {1, 0, 0, 0, "#.", "P-"},
        {2, 0, 0, 0, "###..", "PPPR-"},
        // mode 0 with a delay: the push comes on frame delay + 1
        {0, 0, 2, 0, "#####.", "--P--R"},
        // mode 3 with interval 3, delay 2, limit 2: frames 1, 5, 8, then every frame
        {3, 3, 2, 2, "##########.", "P---P--PPPR"},
        // mode 4: pushes while held, release on every frame while up
        {4, 0, 0, 0, "..##..", "RRPPRR"},
        // mode 2 with delay 1: the delay counter stays at 1, so every held frame pushes
        {2, 5, 1, 0, "####", "PPPP"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.mode, c.interval, c.delay, c.limit, c.pattern), c.want)
            << "mode " << c.mode << " pattern " << c.pattern;
    }
}

TEST(InputRepeatTest, HeldHundredFramesGivesOnePushAndOneRelease) {
    const std::string pattern = std::string(100, '#') + "..";
    const std::string got = run(0, 0, 0, 0, pattern);
    EXPECT_EQ(std::count(got.begin(), got.end(), 'P'), 1);
    EXPECT_EQ(got[0], 'P');
    EXPECT_EQ(got.substr(100), "R-");
}

TEST(InputRepeatTest, ReleaseEdgeIsConsumedByAsking) {
    MaskInput in;
    in.configure(0x20, 0, 0, 0, 0);
    in.mask = 0x20;
    in.update();
    in.update();
    in.mask = 0;
    in.update();
    EXPECT_EQ(in.getState(0x20), BUTTON_RELEASE);
    EXPECT_EQ(in.getState(0x20), BUTTON_NONE);
}

TEST(InputRepeatTest, ConfigureClampsAndForcesModeZeroInterval) {
    MaskInput in;
    in.configure(0x100, 3, -4, -1, -9);
    const ButtonRepeatState* r = in.record(0x100);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->interval, 0);
    EXPECT_EQ(r->delay, 0);
    EXPECT_EQ(r->limit, 0);
    in.configure(0x100, 0, 7, 0, 0);
    EXPECT_EQ(r->interval, 2);
}

TEST(InputRepeatTest, MasksWithoutARecordAreHarmless) {
    // Settings files may hold any integer for a button.
    MaskInput in;
    for (std::int32_t mask : {0, 3, 0x30, -1, 0x4000, 12345678}) {
        in.configure(mask, 0, 0, 0, 0);
        in.mask = -1;
        in.update();
        EXPECT_EQ(in.getState(mask), BUTTON_NONE) << mask;
    }
}

TEST(InputRepeatTest, FourteenRecordsStartInModeFour) {
    MaskInput in;
    for (int bit = 0; bit < 14; ++bit) {
        const ButtonRepeatState* r = in.record(1 << bit);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mode, 4);
        // Mode 4 answers release before the button was ever pressed.
        EXPECT_EQ(in.getState(1 << bit), BUTTON_RELEASE);
    }
    EXPECT_EQ(in.record(1 << 14), nullptr);
}

} // namespace
