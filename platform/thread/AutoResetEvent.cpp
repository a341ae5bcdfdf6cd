/*
 * Keeps the signal in a flag under the mutex and uses the condition variable only for waking, so a
 * set() before the wait is not lost.
 */
#include "platform/thread/AutoResetEvent.h"

#include <chrono>

namespace platform {

void AutoResetEvent::set() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    cv_.notify_one();
}

void AutoResetEvent::reset() {
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

bool AutoResetEvent::wait(std::uint32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    auto ready = [this] { return signalled_; };
    if (timeoutMs == kInfinite) {
        cv_.wait(lock, ready);
    } else if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
        return false;
    }
    // Cleared under the lock that saw it set, so no second waiter passes.
    signalled_ = false;
    return true;
}

bool AutoResetEvent::isSet() const {
    std::lock_guard lock(mutex_);
    return signalled_;
}

} // namespace platform
