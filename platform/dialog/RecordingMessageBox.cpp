/*
 * Each show() appends its record, waits on released_ while a hold covers it, and then picks its
 * answer. release() and dismissAll() change the state under mutex_ and wake the waiting threads. A
 * waiter tells a dismissal from a release by comparing dismissRound_ with the round it began in.
 */
#include "platform/dialog/RecordingMessageBox.h"

namespace platform {

int RecordingMessageBox::show(WindowHandle owner, std::u16string_view caption,
                              std::u16string_view text, BoxKind kind) {
    std::unique_lock lock(mutex_);
    const std::size_t index = records_.size();
    records_.push_back(
        {owner, std::u16string(caption), std::u16string(text), kind, std::this_thread::get_id()});
    const std::uint64_t round = dismissRound_;
    released_.wait(lock, [this, round, index] {
        return !(held_ || index >= heldFrom_) || dismissRound_ != round;
    });
    // Tested before the script, so a dismissed box uses up no scripted answer. A box shown after
    // the dismissal starts with the new round and is not affected.
    if (dismissRound_ != round) {
        ++dismissed_;
        return kBoxFailed;
    }
    if (!answers_.empty()) {
        const int a = answers_.front();
        answers_.pop_front();
        return a;
    }
    return kind == BoxKind::Question ? kBoxNo : kBoxOk;
}

void RecordingMessageBox::dismissAll() {
    {
        std::lock_guard lock(mutex_);
        ++dismissRound_;
    }
    released_.notify_all();
}

std::size_t RecordingMessageBox::dismissedCount() const {
    std::lock_guard lock(mutex_);
    return dismissed_;
}

void RecordingMessageBox::scriptAnswer(int answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(answer);
}

void RecordingMessageBox::hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void RecordingMessageBox::holdFrom(std::size_t index) {
    std::lock_guard lock(mutex_);
    heldFrom_ = index;
}

void RecordingMessageBox::release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
        // kNone is the largest size_t, which no record index reaches, so index >= heldFrom_ stays
        // false.
        heldFrom_ = kNone;
    }
    released_.notify_all();
}

std::vector<RecordingMessageBox::Record> RecordingMessageBox::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::size_t RecordingMessageBox::count() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

// Indexes for holdFrom restart at 0. Holds stay in force, and dismissRound_ is kept because
// waiting show() calls compare against it.
void RecordingMessageBox::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
    answers_.clear();
    dismissed_ = 0;
}

} // namespace platform
