#include "platform/dialog/MessageBox.h"

#include "platform/Replaceable.h"
#include "platform/dialog/SdlMessageBox.h"
#include "platform/text/TextCodec.h"
#include "platform/window/TerminationSignals.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace platform {

namespace {

Replaceable<MessageBoxBackend, SdlMessageBox> backend;

// How often a box that shows looks for the end of the run. A box waits for
// a person, so a few hundredths of a second go unnoticed, and the look is
// one load of a flag.
constexpr auto kWatchInterval = std::chrono::milliseconds(10);

// Every box goes through here. Once a termination signal has come, the run
// is ending and nobody answers boxes any more: a box that shows is taken
// down (from a watcher of its own, since the thread that shows it is held
// inside the backend), and no further box is shown; each answers as a box
// that could not be shown, and its text goes to stderr, so that the
// program's end still reports what went wrong on the way.
class EndingGate final : public MessageBoxBackend {
public:
    int show(WindowHandle owner, std::u16string_view caption, std::u16string_view text,
             BoxKind kind) override {
        MessageBoxBackend& inner = backend.get();
        if (terminationRequested()) {
            std::fprintf(stderr, "[%s] %s\n(not shown: the program is ending)\n",
                         utf16ToUtf8(caption).c_str(), utf16ToUtf8(text).c_str());
            return kBoxFailed;
        }
        std::mutex mutex;
        std::condition_variable answered;
        bool done = false;
        // A signal that comes just before the box is up finds nothing to take
        // down at first: the watcher asks again until the box has answered.
        std::thread watcher([&] {
            std::unique_lock lock(mutex);
            while (!answered.wait_for(lock, kWatchInterval, [&] { return done; })) {
                if (terminationRequested()) {
                    inner.dismissAll();
                }
            }
        });
        const int answer = inner.show(owner, caption, text, kind);
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        answered.notify_one();
        watcher.join();
        return answer;
    }

    void dismissAll() override { backend.get().dismissAll(); }
};

} // namespace

MessageBoxBackend& messageBoxBackend() {
    static EndingGate gate;
    return gate;
}

void setMessageBoxBackend(MessageBoxBackend* replacement) {
    backend.install(replacement);
}

} // namespace platform
