#include "platform/graphics/BandWorkers.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace platform::gfx {
namespace {

TEST(BandWorkers, RunEveryIndexOnceWithSlotsApart) {
    BandWorkers workers(4);
    ASSERT_EQ(workers.threads(), 4);
    std::mt19937 gen(5);
    for (int run = 0; run < 400; ++run) {
        const std::size_t count = gen() % 40;
        std::vector<std::atomic<int>> done(count);
        std::atomic<int> inSlot[4] = {};
        std::atomic<bool> shared{false};
        workers.run(count, [&](std::size_t i, int slot) {
            ASSERT_GE(slot, 0);
            ASSERT_LT(slot, 4);
            if (inSlot[slot]++ != 0) {
                shared = true;
            }
            ++done[i];
            --inSlot[slot];
        });
        EXPECT_FALSE(shared) << "two jobs at once in one slot";
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(done[i], 1) << "run " << run << " index " << i;
        }
        // Now and then long enough for the workers to fall asleep.
        if (gen() % 8 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (gen() % 4 == 0) {
            workers.expect();
        }
    }
}

TEST(BandWorkers, AForkedChildDoesAllOnItsOwn) {
    BandWorkers& workers = BandWorkers::shared();
    workers.run(8, [](std::size_t, int) {}); // the threads are up
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int sum = 0;
        workers.run(16, [&](std::size_t i, int slot) { sum += static_cast<int>(i) + slot * 1000; });
        ::_exit(sum == 120 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
} // namespace platform::gfx
