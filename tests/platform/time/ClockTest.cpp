/*
 * Checks the fake clock, the swapping of the shared clock and the system clock's advance over a
 * sleep.
 */
#include "platform/time/Clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FakeClock, MovesOnlyBySleepOrAdvanceAndWrapsAt32Bits) {
    FakeClock fake(0xFFFFFFF0u);
    EXPECT_EQ(fake.now(), 0xFFFFFFF0u);
    fake.sleep(0x20);
    // 0xFFFFFFF0 + 0x20 = 0x100000010, of which 32 bits keep 0x10.
    EXPECT_EQ(fake.now(), 0x10u);
    fake.advance(5);
    EXPECT_EQ(fake.now(), 0x15u);
    EXPECT_EQ(fake.slept(), 0x20u);
}

TEST(Clock, InstalledClockReplacesTheSystemClockUntilReset) {
    FakeClock fake(1234);
    setClock(&fake);
    EXPECT_EQ(clock().now(), 1234u);
    clock().sleep(10);
    EXPECT_EQ(fake.now(), 1244u);
    setClock(nullptr);
    EXPECT_NE(&clock(), static_cast<Clock*>(&fake));
}

TEST(SystemClock, IsMonotonic) {
    SystemClock system;
    const std::uint32_t a = system.now();
    system.sleep(2);
    // Unsigned subtraction gives the time passed even if the counter wraps between the two
    // readings.
    EXPECT_GE(system.now() - a, 2u);
}

} // namespace
} // namespace platform
