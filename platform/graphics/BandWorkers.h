#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace platform::gfx {

// A few threads that share out the bands of a landing between them: the
// calling thread takes bands too and returns once every band is done. A
// worker that finds no work keeps looking for a short while before it
// sleeps, since a frame's landing follows the last one within milliseconds
// and waking a thread costs more than a band. After a fork the child has
// none of the threads, so there the caller does all.
class BandWorkers final {
public:
    // `threads` counts the caller; 1 starts none.
    explicit BandWorkers(int threads);
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;
    ~BandWorkers();

    // The pool every device shares: half the processors the process may
    // use, at most 6 threads, made on first use and never torn down
    // (threads that wait cost nothing, and none may be joined in a forked
    // child).
    static BandWorkers& shared();

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls job(index, slot) once for every index below count; slot (below
    // threads()) tells apart the threads that run at the same time.
    void run(std::size_t count, const std::function<void(std::size_t, int)>& job);

    // Work is on its way: sleeping workers wake and look for it for a while,
    // so that the next run() finds them awake.
    void expect();

private:
    void work(int slot);
    // Runs the indexes nobody has taken yet: first those of the slot's own
    // share (the same every run, so that each thread finds its rows still
    // in its own cache), then any left.
    void take(int slot);

    std::vector<std::thread> workers_;
    pid_t owner_;
    const std::function<void(std::size_t, int)>* job_ = nullptr;
    std::size_t count_ = 0;
    std::unique_ptr<std::atomic<bool>[]> taken_;
    std::size_t takenSize_ = 0;
    std::atomic<std::uint32_t> generation_{0};
    std::atomic<std::size_t> claimed_{0};
    std::atomic<std::size_t> finished_{0};
    // Workers inside a run; run() returns only once none is, so a late
    // worker never sees the next run's job with this run's share.
    std::atomic<int> busy_{0};
    std::atomic<int> sleepers_{0};
    std::atomic<unsigned> nudges_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
};

} // namespace platform::gfx
