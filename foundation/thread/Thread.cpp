/*
 * Runs the target, or the object's own run(), on a new std::thread. The thread captures this, so
 * the object must outlive it.
 */
#include "foundation/thread/Thread.h"

namespace llib::util {

std::thread Thread::start() {
    return std::thread([this] {
        if (target) {
            target->run();
        } else {
            run();
        }
    });
}

} // namespace llib::util
