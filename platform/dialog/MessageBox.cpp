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
// down (by a watcher thread, since the thread that shows it is held inside
// the backend), and no further box is shown; each answers as a box that
// could not be shown, and its text goes to stderr, so that the program's
// end still reports what went wrong on the way. The one watcher sleeps
// while no box shows, so a box costs its caller no thread.
class EndingGate final : public MessageBoxBackend {
public:
    ~EndingGate() override {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (watcher.joinable()) {
            watcher.join();
        }
    }

    int show(WindowHandle owner, std::u16string_view caption, std::u16string_view text,
             BoxKind kind) override {
        bool resting = false;
        {
            std::lock_guard lock(mutex);
            ++showing;
            if (!watcher.joinable()) {
                watcher = std::thread([this] { watch(); });
            }
            // A watcher in its timed looks sees this box at the next one (a
            // wake would not end its wait early anyway); waking it for every
            // box would cost a thread switch each, and boxes that nobody
            // needs to answer can come by the thousand.
            resting = !looking;
        }
        if (resting) {
            wake.notify_one();
        }
        // Counted before the look: a signal that comes after it finds this
        // box among those to take down.
        int answer = kBoxFailed;
        if (terminationRequested()) {
            std::fprintf(stderr, "[%s] %s\n(not shown: the program is ending)\n",
                         utf16ToUtf8(caption).c_str(), utf16ToUtf8(text).c_str());
        } else {
            answer = backend.get().show(owner, caption, text, kind);
        }
        std::lock_guard lock(mutex);
        --showing;
        return answer;
    }

    void dismissAll() override { backend.get().dismissAll(); }

private:
    // A box that is not up yet when the signal comes is not found by the
    // first request to take it down: the requests go on while any box shows.
    void watch() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (showing == 0) {
                looking = false;
                wake.wait(lock, [this] { return stopping || showing > 0; });
                continue;
            }
            looking = true;
            wake.wait_for(lock, kWatchInterval, [this] { return stopping; });
            if (showing > 0 && terminationRequested()) {
                lock.unlock();
                backend.get().dismissAll();
                lock.lock();
            }
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    int showing = 0;
    // The watcher is in its timed looks (it rests only once no box shows).
    bool looking = false;
    bool stopping = false;
    std::thread watcher;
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
