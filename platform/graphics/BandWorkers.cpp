#include "platform/graphics/BandWorkers.h"

#include <algorithm>
#include <chrono>
#include <sched.h>
#include <unistd.h>

namespace platform::gfx {
namespace {

// How long a worker looks for the next landing before it sleeps.
constexpr std::chrono::microseconds kSpin{500};

void relax() {
#if defined(__x86_64__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

BandWorkers::BandWorkers(int threads) : owner_(::getpid()) {
    for (int slot = 1; slot < threads; ++slot) {
        workers_.emplace_back([this, slot] { work(slot); });
    }
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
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

void BandWorkers::run(std::size_t count, const std::function<void(std::size_t, int)>& job) {
    if (workers_.empty() || count < 2 || ::getpid() != owner_) {
        for (std::size_t i = 0; i < count; ++i) {
            job(i, 0);
        }
        return;
    }
    {
        // Workers join a run under the lock, and none is inside one now
        // (the last run waited for them), so the share is set up freely.
        std::lock_guard lock(mutex_);
        if (takenSize_ < count) {
            taken_ = std::make_unique<std::atomic<bool>[]>(count);
            takenSize_ = count;
        }
        for (std::size_t i = 0; i < count; ++i) {
            taken_[i] = false;
        }
        job_ = &job;
        count_ = count;
        finished_ = 0;
        claimed_ = 0;
        ++generation_;
    }
    if (sleepers_ > 0) {
        wake_.notify_all();
    }
    take(0);
    // A worker holding the last band may have lost its processor (a busy
    // machine): after a short spin, give ours up while waiting for it.
    for (unsigned spins = 0; finished_ != count || busy_ != 0; ++spins) {
        if (spins < 4096) {
            relax();
        } else {
            std::this_thread::yield();
        }
    }
    std::lock_guard lock(mutex_);
    job_ = nullptr;
}

void BandWorkers::expect() {
    if (sleepers_ > 0) {
        {
            std::lock_guard lock(mutex_);
            ++nudges_;
        }
        wake_.notify_all();
    }
}

void BandWorkers::take(int slot) {
    const auto claim = [&](std::size_t i) {
        if (!taken_[i].exchange(true)) {
            ++claimed_;
            (*job_)(i, slot);
            ++finished_;
        }
    };
    const auto stride = static_cast<std::size_t>(threads());
    for (auto i = static_cast<std::size_t>(slot); i < count_; i += stride) {
        claim(i);
    }
    for (std::size_t i = 0; i < count_ && claimed_ < count_; ++i) {
        claim(i);
    }
}

void BandWorkers::work(int slot) {
    std::uint32_t seen = generation_;
    for (;;) {
        const auto until = std::chrono::steady_clock::now() + kSpin;
        for (unsigned spins = 0; generation_ == seen && !stopping_; ++spins) {
            if ((spins & 255) == 255 && std::chrono::steady_clock::now() >= until) {
                break;
            }
            relax();
        }
        if (stopping_) {
            return;
        }
        if (generation_ == seen) {
            std::unique_lock lock(mutex_);
            const unsigned nudged = nudges_;
            ++sleepers_;
            wake_.wait(lock, [&] { return generation_ != seen || nudges_ != nudged || stopping_; });
            --sleepers_;
            continue;
        }
        seen = generation_;
        {
            // A run that has ended by now is not joined.
            std::lock_guard lock(mutex_);
            if (job_ == nullptr || generation_ != seen || claimed_ >= count_) {
                continue;
            }
            ++busy_;
        }
        take(slot);
        --busy_;
    }
}

} // namespace platform::gfx
