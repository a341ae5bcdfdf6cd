#pragma once

#include "platform/dialog/MessageBox.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The headless backend: records every box and answers from a script.
// Without a scripted answer an OK box answers OK and a question answers No.
// It never blocks unless a test holds it with hold()/release(); a held box
// that is dismissed answers kBoxFailed.
class RecordingMessageBox final : public MessageBoxBackend {
public:
    struct Record {
        WindowHandle owner;
        std::u16string caption;
        std::u16string text;
        BoxKind kind;
        std::thread::id thread;
    };

    int show(WindowHandle owner, std::u16string_view caption, std::u16string_view text,
             BoxKind kind) override;

    void dismissAll() override;

    void scriptAnswer(int answer);
    // While held, show() records its box and then waits until release().
    void hold();
    // Holds only the boxes from the index-th on (counted from 0 since the
    // last clear): the ones before it answer at once.
    void holdFrom(std::size_t index);
    void release();

    std::vector<Record> records() const;
    std::size_t count() const;
    // How many boxes were taken down by dismissAll.
    std::size_t dismissedCount() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::deque<int> answers_;
    std::vector<Record> records_;
    bool held_ = false;
    static constexpr std::size_t kNone = ~std::size_t{0};
    std::size_t heldFrom_ = kNone;
    // Bumped by each dismissAll: a box shown in an older round is taken down.
    std::uint64_t dismissRound_ = 0;
    std::size_t dismissed_ = 0;
};

} // namespace platform
