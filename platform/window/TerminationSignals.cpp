#include "platform/window/TerminationSignals.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

// Written by the handlers, so lock-free atomics only.
std::atomic<bool> asks{false};   // a first SIGINT waits to be taken
std::atomic<bool> ends{false};   // an ending signal waits to be taken
std::atomic<bool> ending{false}; // an ending signal came (never taken back)
std::atomic<bool> sigint{false}; // a SIGINT came
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[3];
bool installed = false;

// Only the first SIGINT asks: a later one ends the run even where no box
// can be shown (a box that fails answers no, and would ask for ever), and
// even while the main thread is held by a box of its own.
extern "C" void noteSignal(int number) {
    if (number == SIGINT && !sigint.exchange(true)) {
        asks.store(true);
        return;
    }
    ending.store(true);
    ends.store(true);
}

// The process that forks, noted just before each fork: a child whose parent
// is already another one (the program ended between the fork and the
// guard) ends at once.
std::atomic<pid_t> forkingProcess{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

extern "C" void noteForkingProcess() {
    forkingProcess.store(::getpid());
}

// Runs in the child right after the fork: async-signal-safe calls only.
extern "C" void guardChild() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    for (const int number : kSignals) {
        action.sa_handler = number == SIGINT ? SIG_IGN : SIG_DFL;
        sigaction(number, &action, nullptr);
        sigaddset(&unblocked, number);
    }
    // The forking thread may block them (threads that SDL starts do).
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    // Sent when the forking thread ends: a box's thread waits for its box,
    // so only the program's own end (or a crash) sends it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != forkingProcess.load()) {
        ::_exit(1);
    }
}

} // namespace

void guardChildProcesses() {
    static std::once_flag once;
    std::call_once(once, [] { pthread_atfork(noteForkingProcess, nullptr, guardChild); });
}

void installTerminationSignals() {
    guardChildProcesses();
    if (installed) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) {
        sigaction(kSignals[i], &action, &previous[i]);
    }
    installed = true;
}

void restoreTerminationSignals() {
    if (!installed) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        sigaction(kSignals[i], &previous[i], nullptr);
    }
    installed = false;
    asks.store(false);
    ends.store(false);
    ending.store(false);
    sigint.store(false);
}

TerminationRequest takeTerminationRequest() {
    if (ends.exchange(false)) {
        asks.store(false);
        return TerminationRequest::End;
    }
    return asks.exchange(false) ? TerminationRequest::Ask : TerminationRequest::None;
}

bool terminationRequested() {
    return ending.load();
}

} // namespace platform
