/*
 * Checks that a set releases one wait and clears itself, within one thread and across two.
 */
#include "platform/thread/AutoResetEvent.h"

#include <gtest/gtest.h>
#include <thread>

namespace platform {
namespace {

TEST(AutoResetEvent, OneSetReleasesOneWaitAndThenResets) {
    AutoResetEvent event;
    EXPECT_FALSE(event.wait(0));
    event.set();
    event.set(); // a second set before the wait is not counted
    EXPECT_TRUE(event.isSet());
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.wait(1));
}

TEST(AutoResetEvent, WakesAWaiterOnAnotherThread) {
    AutoResetEvent event;
    bool woke = false;
    std::thread waiter([&] { woke = event.wait(); });
    // Works whether the waiter is already waiting or not: an early set stays until the wait takes
    // it.
    event.set();
    waiter.join();
    EXPECT_TRUE(woke);
    EXPECT_FALSE(event.isSet());
}

} // namespace
} // namespace platform
