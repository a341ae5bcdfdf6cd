#pragma once

#include <atomic>

namespace platform {

// A process-wide service with a built-in backend that a test (or the
// program, at start-up) can replace. Install before other threads use it;
// the installer keeps ownership, and null restores the built-in backend.
template <typename Service, typename BuiltIn = Service> class Replaceable {
public:
    Service& get() {
        Service* s = installed_.load();
        return s ? *s : builtIn();
    }
    void install(Service* service) { installed_.store(service); }

private:
    static Service& builtIn() {
        static BuiltIn instance;
        return instance;
    }

    std::atomic<Service*> installed_{nullptr};
};

} // namespace platform
