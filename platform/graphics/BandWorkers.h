#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace platform::gfx {

// A few threads that share out the bands of a landing between them: the
// calling thread takes bands too and returns once every band is done. An
// idle worker sleeps at once (a blocking wait, no spinning), so between
// landings the workers cost nothing; a landing wakes as many as it asks for
// and starts on its bands without them, so that a late riser only does less. After a fork
// the child has none of the threads, so there the caller does all.
class BandWorkers final {
public:
    // `threads` counts the caller; 1 starts none.
    explicit BandWorkers(int threads);
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;
    // Wakes the workers, lets them end and joins them.
    ~BandWorkers();

    // The pool every device shares: half the processors the process may
    // use, at most 6 threads, made on first use and never torn down
    // (threads that wait cost nothing, and none may be joined in a forked
    // child).
    static BandWorkers& shared();

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls job(index, slot) once for every index below count, on at most
    // `threads` threads (the caller's included; 0 or more than the pool's:
    // all of them); slot (below that) tells apart the threads that run at
    // the same time. Not to be called from two threads at once, nor from
    // inside a job.
    void run(std::size_t count, const std::function<void(std::size_t, int)>& job,
             int threads = 0);

private:
    // A worker's loop.
    void work(int slot);
    // Bumps a worker's wake counter and wakes it if it sleeps.
    void wake(int slot);
    // Enters the run under way, if there is one; false when there is none.
    bool join();
    // One band landed, or one worker out of the run: the last of them lets
    // the caller go.
    void done();
    // Runs the indexes nobody has taken yet: first those of the slot's own
    // share (the same every run, so that each thread finds its rows still
    // in its own cache), then any left.
    void take(int slot);

    std::vector<std::thread> workers_;
    pid_t owner_;
    // The run's job, set while `pending_` is 0 and read only inside a run.
    const std::function<void(std::size_t, int)>* job_ = nullptr;
    std::size_t count_ = 0;
    std::unique_ptr<std::atomic<bool>[]> taken_;
    std::size_t takenSize_ = 0;
    std::atomic<std::size_t> claimed_{0};
    // The bands of the run not yet landed plus the workers inside it: 0
    // between runs, and then no worker can join, so the next run's share is
    // set up freely. The caller sleeps on it for the last bands.
    std::atomic<std::uint32_t> pending_{0};
    // The threads the run under way is shared by: set before `pending_`,
    // so a worker that joins sees it; a worker of a higher slot leaves.
    std::atomic<int> active_{1};
    // Per slot: bumped to wake that worker for a run, and all at the stop;
    // an idle worker sleeps on its own.
    std::unique_ptr<std::atomic<std::uint32_t>[]> wakes_;
    std::atomic<bool> stopping_{false};
};

} // namespace platform::gfx
