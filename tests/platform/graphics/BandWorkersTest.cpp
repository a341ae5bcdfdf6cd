#include "platform/graphics/BandWorkers.h"

#include "platform/graphics/DrawQueue.h"
#include "platform/graphics/Rasterizer.h"
#include "platform/graphics/Surface.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::gfx {
namespace {

// Runs `count` indexes and checks that each ran exactly once, no two at once
// in one slot, every slot below the pool's thread count.
void expectEachOnce(BandWorkers& workers, std::size_t count, const char* what) {
    std::vector<std::atomic<int>> done(count);
    std::vector<std::atomic<int>> inSlot(static_cast<std::size_t>(workers.threads()));
    std::atomic<bool> slotShared{false};
    std::atomic<bool> slotOutside{false};
    workers.run(count, [&](std::size_t i, int slot) {
        if (slot < 0 || slot >= workers.threads()) {
            slotOutside = true;
            return;
        }
        if (inSlot[static_cast<std::size_t>(slot)]++ != 0) {
            slotShared = true;
        }
        ++done[i];
        --inSlot[static_cast<std::size_t>(slot)];
    });
    EXPECT_FALSE(slotOutside) << what;
    EXPECT_FALSE(slotShared) << what << ": two jobs at once in one slot";
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(done[i], 1) << what << ", index " << i << " of " << count;
    }
}

TEST(BandWorkers, RunEveryIndexOnceWithSlotsApart) {
    // Fewer indexes than threads, exactly as many, and many more; back to
    // back, and now and then after a pause long enough for every worker to
    // be asleep.
    BandWorkers workers(6);
    ASSERT_EQ(workers.threads(), 6);
    for (std::size_t count : {0u, 1u, 2u, 3u, 5u, 6u, 7u, 19u, 64u, 1000u}) {
        expectEachOnce(workers, count, "in turn");
    }
    std::mt19937 gen(5);
    for (int run = 0; run < 2000; ++run) {
        expectEachOnce(workers, gen() % 40, "back to back");
        if (gen() % 64 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

// A run asked for fewer threads keeps to the slots below that number, also
// when it follows a larger run whose workers may still be on their way in.
TEST(BandWorkers, ARunOnFewerThreadsKeepsToTheirSlots) {
    BandWorkers workers(6);
    std::mt19937 gen(11);
    for (int run = 0; run < 3000; ++run) {
        const int threads = 1 + static_cast<int>(gen() % 6);
        const std::size_t count = gen() % 40;
        std::vector<std::atomic<int>> done(count);
        std::atomic<int> highest{-1};
        workers.run(
            count,
            [&](std::size_t i, int slot) {
                ++done[i];
                for (int seen = highest; slot > seen && !highest.compare_exchange_weak(seen, slot);) {
                }
            },
            threads);
        ASSERT_LT(highest.load(), threads) << "run " << run << " of " << count << " indexes";
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(done[i], 1) << "run " << run << ", index " << i;
        }
    }
}

TEST(BandWorkers, OneThreadRunsAllInTheCallersSlot) {
    BandWorkers workers(1);
    EXPECT_EQ(workers.threads(), 1);
    const std::thread::id caller = std::this_thread::get_id();
    int calls = 0;
    workers.run(10, [&](std::size_t i, int slot) {
        EXPECT_EQ(slot, 0);
        EXPECT_EQ(i, static_cast<std::size_t>(calls));
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++calls;
    });
    EXPECT_EQ(calls, 10);
}

// A run returns only when every index is done, the last ones slow on
// workers included; what they wrote is seen by the caller.
TEST(BandWorkers, RunReturnsAfterTheSlowestIndex) {
    BandWorkers workers(4);
    for (int run = 0; run < 30; ++run) {
        std::vector<int> written(12, 0); // plain ints: the run's end publishes them
        workers.run(written.size(), [&](std::size_t i, int slot) {
            if (slot != 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            written[i] = run + 1;
        });
        for (std::size_t i = 0; i < written.size(); ++i) {
            ASSERT_EQ(written[i], run + 1) << "run " << run << ", index " << i;
        }
    }
}

// Every worker wakes for every run: jobs that each wait until one job of
// every thread has started finish only if all the threads take part. A
// worker that slept through a run would leave the others waiting; the wait
// gives up after a long while so that such a fault fails rather than hangs.
TEST(BandWorkers, EveryWorkerWakesForEveryRun) {
    constexpr int kThreads = 4;
    BandWorkers workers(kThreads);
    std::mutex mutex;
    std::condition_variable started;
    bool gaveUp = false;
    for (int run = 0; run < 300 && !gaveUp; ++run) {
        int inside = 0;
        std::vector<int> slots;
        workers.run(kThreads, [&](std::size_t, int slot) {
            std::unique_lock lock(mutex);
            slots.push_back(slot);
            ++inside;
            started.notify_all();
            if (!started.wait_for(lock, std::chrono::seconds(10),
                                  [&] { return gaveUp || inside >= kThreads; })) {
                gaveUp = true;
                started.notify_all();
            }
        });
        std::sort(slots.begin(), slots.end());
        EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3})) << "run " << run;
        EXPECT_FALSE(gaveUp) << "run " << run << ": a thread did not take part";
        // Now and then the workers are long asleep when the next run comes.
        if (run % 50 == 49) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

// Pools made and ended in every state: never used, ended right after a run
// (workers still on their way back to sleep), ended long after one.
TEST(BandWorkers, EndingJoinsEveryWorker) {
    std::atomic<int> calls{0};
    for (int k = 0; k < 60; ++k) {
        auto workers = std::make_unique<BandWorkers>(1 + k % 6);
        if (k % 3 != 0) {
            workers->run(static_cast<std::size_t>(k), [&](std::size_t, int) { ++calls; });
        }
        if (k % 3 == 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        workers.reset(); // returns only once every worker has ended
    }
    int expected = 0;
    for (int k = 0; k < 60; ++k) {
        expected += k % 3 != 0 ? k : 0;
    }
    EXPECT_EQ(calls, expected);
}

// A stage-like landing, big enough to be shared out: a full-screen picture
// and four layers of cells over it (opaque, see-through and partial runs,
// every preset, tinted, some mirrored, off the grid), landed by the band
// workers and on one thread alone, must give the same pixels. A band landed
// twice or not at all, or two threads in one band's working memory, shows.
TEST(SharedLanding, GivesThePixelsOfOneThread) {
    std::mt19937 gen(26);
    std::vector<std::unique_ptr<Surface>> textures;
    for (int k = 0; k < 4; ++k) {
        auto t = std::make_unique<Surface>(32, 32);
        std::uint32_t alpha = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (gen() % 7 == 0) {
                    const std::uint32_t alphas[] = {0, 0xFF, 0xFF,
                                                    static_cast<std::uint32_t>(gen() & 0xFF)};
                    alpha = alphas[gen() % 4];
                }
                t->setPixel(x, y, alpha << 24 | (gen() & 0x00FFFFFFu));
            }
        }
        textures.push_back(std::move(t));
    }
    Surface picture(800, 600);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            picture.setPixel(x, y, 0xFF000000u | (gen() & 0x00FFFFFFu));
        }
    }
    Surface threaded(800, 600);
    Surface alone(800, 600);
    std::vector<CellDraw> draws{clippedCell(threaded, picture, {0, 0, 800, 600}, {0, 0}, 1, 1,
                                            BlendPreset::Opaque, 0xFFFFFFFFu)};
    const BlendPreset presets[] = {BlendPreset::AlphaLinear, BlendPreset::AlphaLinear,
                                   BlendPreset::AlphaPoint,  BlendPreset::Add,
                                   BlendPreset::Subtract,    BlendPreset::Opaque};
    const std::uint32_t colours[] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0x80FFFFFFu, 0xFF40C080u};
    for (int layer = 0; layer < 4; ++layer) {
        const int dx = static_cast<int>(gen() % 32) - 16, dy = static_cast<int>(gen() % 32) - 16;
        for (int y = dy; y < 600; y += 32) {
            for (int x = dx; x < 800; x += 32) {
                const bool mirrored = gen() % 8 == 0;
                const CellDraw cell =
                    clippedCell(threaded, *textures[gen() % textures.size()],
                                {x, y, x + 32, y + 32}, {mirrored ? 31 : 0, 0}, mirrored ? -1 : 1,
                                1, presets[gen() % 6], colours[gen() % 4]);
                if (cell.area.width() > 0 && cell.area.height() > 0) {
                    draws.push_back(cell);
                }
            }
        }
    }
    for (int frame = 0; frame < 3; ++frame) {
        for (const bool parallel : {true, false}) {
            Surface& target = parallel ? threaded : alone;
            DrawQueue queue(target);
            queue.setParallel(parallel);
            for (const CellDraw& cell : draws) {
                queue.add(cell);
            }
            queue.land();
            EXPECT_EQ(queue.sharedLandings(),
                      parallel && BandWorkers::shared().threads() > 1 ? 1u : 0u)
                << "frame " << frame << (parallel ? ": the landing is shared out" : "");
        }
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                ASSERT_EQ(threaded.pixel(x, y), alone.pixel(x, y))
                    << "frame " << frame << " at (" << x << ", " << y << ")";
            }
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
