#include "platform/window/TerminationSignals.h"

#include <atomic>
#include <csignal>
#include <signal.h>

namespace platform {

namespace {

// Written by the handlers, so lock-free atomics only.
std::atomic<int> asks{0};
std::atomic<bool> ends{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Read only by the main thread.
std::atomic<bool> askedOnce{false};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[3];
bool installed = false;

extern "C" void noteSignal(int number) {
    if (number == SIGINT) {
        asks.fetch_add(1, std::memory_order_relaxed);
    } else {
        ends.store(true, std::memory_order_relaxed);
    }
}

} // namespace

void installTerminationSignals() {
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
    asks.store(0);
    ends.store(false);
    askedOnce.store(false);
}

TerminationRequest takeTerminationRequest() {
    if (ends.exchange(false, std::memory_order_relaxed)) {
        asks.store(0, std::memory_order_relaxed);
        return TerminationRequest::End;
    }
    int pending = asks.load(std::memory_order_relaxed);
    while (pending > 0 && !asks.compare_exchange_weak(pending, pending - 1)) {
    }
    if (pending <= 0) {
        return TerminationRequest::None;
    }
    // Only the first SIGINT asks: a later one ends the run even where no box
    // can be shown (a box that fails answers no, and would ask for ever).
    return askedOnce.exchange(true) ? TerminationRequest::End : TerminationRequest::Ask;
}

} // namespace platform
