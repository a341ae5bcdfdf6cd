#include "platform/graphics/BandWorkers.h"

#include <algorithm>
#include <sched.h>
#include <unistd.h>

namespace platform::gfx {
namespace {

// Rounds the caller looks for its last bands before it sleeps: a worker
// lands one within microseconds, unless it has lost its processor.
constexpr int kFinishSpins = 256;

void relax() {
#if defined(__x86_64__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

BandWorkers::BandWorkers(int threads)
    : owner_(::getpid()),
      wakes_(std::make_unique<std::atomic<std::uint32_t>[]>(
          static_cast<std::size_t>(std::max(threads, 1)))) {
    // Each wake counter starts at 0, so a worker that starts late still
    // sees the runs and the stop made before it looked.
    for (int slot = 1; slot < threads; ++slot) {
        workers_.emplace_back([this, slot] { work(slot); });
    }
}

BandWorkers::~BandWorkers() {
    stopping_.store(true, std::memory_order_release);
    for (int slot = 1; slot < threads(); ++slot) {
        wake(slot);
    }
    for (std::thread& t : workers_) {
        t.join();
    }
}

BandWorkers& BandWorkers::shared() {
    static BandWorkers* pool = [] {
        // The processors this process may run on, not all the machine has.
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        const unsigned processors = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0
                                        ? static_cast<unsigned>(CPU_COUNT(&allowed))
                                        : std::thread::hardware_concurrency();
        return new BandWorkers(static_cast<int>(std::clamp(processors / 2, 1u, 6u)));
    }();
    return *pool;
}

void BandWorkers::run(std::size_t count, const std::function<void(std::size_t, int)>& job,
                      int threads) {
    const int active = threads <= 0 ? this->threads() : std::min(threads, this->threads());
    if (active < 2 || count < 2 || ::getpid() != owner_) {
        for (std::size_t i = 0; i < count; ++i) {
            job(i, 0);
        }
        return;
    }
    // pending_ is 0 here: the last run waited for every worker to leave,
    // and none can join until it is set again.
    if (takenSize_ < count) {
        taken_ = std::make_unique<std::atomic<bool>[]>(count);
        takenSize_ = count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        taken_[i].store(false, std::memory_order_relaxed);
    }
    job_ = &job;
    count_ = count;
    claimed_.store(0, std::memory_order_relaxed);
    active_.store(active, std::memory_order_relaxed);
    pending_.store(static_cast<std::uint32_t>(count), std::memory_order_release);
    for (int slot = 1; slot < active; ++slot) {
        wake(slot);
    }
    take(0);
    // What is left is under way on workers.
    for (int spins = 0;; ++spins) {
        const std::uint32_t left = pending_.load(std::memory_order_acquire);
        if (left == 0) {
            break;
        }
        if (spins < kFinishSpins) {
            relax();
        } else {
            pending_.wait(left, std::memory_order_acquire);
        }
    }
    job_ = nullptr;
}

bool BandWorkers::join() {
    std::uint32_t left = pending_.load(std::memory_order_relaxed);
    do {
        if (left == 0) {
            return false;
        }
    } while (!pending_.compare_exchange_weak(left, left + 1, std::memory_order_acquire,
                                             std::memory_order_relaxed));
    return true;
}

void BandWorkers::done() {
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        pending_.notify_one();
    }
}

void BandWorkers::take(int slot) {
    const auto claim = [&](std::size_t i) {
        if (!taken_[i].exchange(true, std::memory_order_relaxed)) {
            claimed_.fetch_add(1, std::memory_order_relaxed);
            (*job_)(i, slot);
            done();
        }
    };
    const auto stride = static_cast<std::size_t>(active_.load(std::memory_order_relaxed));
    for (auto i = static_cast<std::size_t>(slot); i < count_; i += stride) {
        claim(i);
    }
    for (std::size_t i = 0; i < count_ && claimed_.load(std::memory_order_relaxed) < count_; ++i) {
        claim(i);
    }
}

void BandWorkers::wake(int slot) {
    std::atomic<std::uint32_t>& counter = wakes_[static_cast<std::size_t>(slot)];
    counter.fetch_add(1, std::memory_order_release);
    counter.notify_one();
}

void BandWorkers::work(int slot) {
    std::atomic<std::uint32_t>& counter = wakes_[static_cast<std::size_t>(slot)];
    std::uint32_t seen = 0;
    for (;;) {
        counter.wait(seen, std::memory_order_acquire);
        seen = counter.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_acquire)) {
            return;
        }
        // A worker woken for an earlier run may come late into a smaller
        // one: it has no slot there.
        if (join()) {
            if (slot < active_.load(std::memory_order_relaxed)) {
                take(slot);
            }
            done();
        }
    }
}

} // namespace platform::gfx
