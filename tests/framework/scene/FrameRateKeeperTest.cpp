#include "framework/scene/FrameRateKeeper.h"

#include "platform/time/Clock.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using llib::dxt::FrameRateKeeper;

class FrameRateKeeperTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setClock(&clock); }
    void TearDown() override { platform::setClock(nullptr); }
    platform::FakeClock clock{5000};
};

TEST_F(FrameRateKeeperTest, TargetsAtSixtyAndThirty) {
    for (auto [fps, want] : {std::pair{60, std::vector<int>{0, 16, 33, 50, 66, 83, 100}},
                             std::pair{30, std::vector<int>{0, 33, 66, 100}}}) {
        FrameRateKeeper k;
        k.setFps(fps);
        k.start();
        std::vector<int> got;
        for (std::size_t i = 0; i < want.size(); ++i) {
            k.measure();
            got.push_back(k.target);
            k.wait();
        }
        EXPECT_EQ(got, want) << fps;
    }
}

TEST_F(FrameRateKeeperTest, SleepsToTheTargetAndNotWhenLate) {
    FrameRateKeeper k;
    k.start();
    k.measure(); // count 0: target 0, elapsed 0: sleeps 0
    k.wait();
    EXPECT_EQ(clock.slept(), 0u);
    clock.advance(5);
    k.measure(); // target 16, elapsed 5
    k.wait();
    EXPECT_EQ(clock.slept(), 11u);
    clock.advance(40); // late for frame 2 (target 33, elapsed 56)
    k.measure();
    k.wait();
    EXPECT_EQ(clock.slept(), 11u);
    EXPECT_EQ(k.count, 3);
}

TEST_F(FrameRateKeeperTest, WindowRestartsAtTheSecondAsItsFirstFramePeriod) {
    FrameRateKeeper k;
    k.start();
    const std::uint32_t start = clock.now();
    for (int i = 0; i <= 60; ++i) {
        k.measure();
        k.wait();
    }
    // Pass 60 sleeps until its target of 1000 ms; the next pass measures
    // 1000, restarts the window at its own start and is due one period on.
    EXPECT_EQ(clock.now() - start, 1000u);
    k.measure();
    EXPECT_EQ(k.startTime, start + 1000);
    EXPECT_EQ(k.target, 16);
    k.wait();
    EXPECT_EQ(clock.now() - start, 1016u);
    k.measure();
    EXPECT_EQ(k.target, 33); // no pass runs twice at one instant
}

// Work inside each pass (between measure and wait) never costs a frame: the
// window restarts on its grid, so every second holds exactly fps passes.
TEST_F(FrameRateKeeperTest, HoldsTheFrameRateOverSecondsWhateverTheWork) {
    for (const int fps : {60, 30}) {
        for (const std::uint32_t work : {0u, 1u, 2u, 4u, 8u, 10u, 16u}) {
            if (work >= 1000u / fps) {
                continue;
            }
            FrameRateKeeper k;
            k.setFps(fps);
            k.start();
            const std::uint32_t start = clock.now();
            int passes = 0;
            while (clock.now() - start < 10000) {
                k.measure();
                clock.advance(work);
                k.wait();
                ++passes;
            }
            // The start-up pass (target 0), then fps passes in every second.
            EXPECT_EQ(passes, 1 + 10 * fps) << fps << " fps, " << work << " ms of work";
            EXPECT_EQ((k.startTime - start) % 1000u, 0u) << fps << " fps, " << work << " ms";
        }
    }
}

// A stall of seconds restarts the window at the pass that follows it, which
// then runs at the rate again instead of rushing to catch up.
TEST_F(FrameRateKeeperTest, AStallRestartsTheWindowWithoutABurst) {
    FrameRateKeeper k;
    k.start();
    for (int i = 0; i < 10; ++i) {
        k.measure();
        k.wait();
    }
    clock.advance(2500);
    const std::uint32_t resumed = clock.now();
    k.measure();
    EXPECT_EQ(k.startTime, resumed);
    EXPECT_EQ(k.target, 16);
    k.wait();
    EXPECT_EQ(clock.now() - resumed, 16u);
    k.measure();
    EXPECT_EQ(k.target, 33);
}

TEST_F(FrameRateKeeperTest, RateChangeKeepsTheCountAndTheClockWraps) {
    FrameRateKeeper k;
    k.start();
    k.count = 30;
    clock.advance(500);
    k.setFps(30);
    k.measure();
    EXPECT_EQ(k.target, 1000);
    k.setFps(0);
    k.setFps(-5);
    EXPECT_EQ(k.fps, 30);

    platform::FakeClock wrap(0xFFFFFFF0u);
    platform::setClock(&wrap);
    FrameRateKeeper w;
    w.start();
    wrap.advance(0x20);
    w.measure();
    EXPECT_EQ(w.elapsed, 0x20u);
}

} // namespace
