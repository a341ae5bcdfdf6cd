#pragma once

#include <thread>

namespace llib::util {

class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void run() = 0;
};

// Runs a Runnable (or its own run) on a new thread at once. start() hands
// back the joinable thread: the owner joins it before anything the thread
// uses goes away, and never lets a joinable std::thread be destroyed.
class Thread {
public:
    explicit Thread(Runnable* target = nullptr) : target(target) {}
    virtual ~Thread() = default;

    virtual void run() {}
    [[nodiscard]] virtual std::thread start();

private:
    Runnable* target;
};

} // namespace llib::util
