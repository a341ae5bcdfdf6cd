#pragma once

#include "foundation/manager/Singleton.h"
#include "foundation/string/LString.h"
#include "foundation/thread/Thread.h"
#include "framework/dialog/CloseDialog.h"

#include <atomic>
#include <thread>

namespace llib::dialog {

// The quit confirmation as a Yes/No box on a thread of its own, so that the
// frame loop keeps drawing while the player decides.
class MessageCloseDialog final : public CloseDialog,
                                 public util::Runnable,
                                 public manager::Singleton<MessageCloseDialog> {
public:
    // Takes down a box that is still up (the program is ending and no box of
    // it may survive it), then waits for its thread: the thread must not
    // outlive the strings it shows.
    ~MessageCloseDialog() override;

    // Caption and text are set between openings, never while a box shows.
    void setCaption(const LString& value) { caption = value; }
    void setText(const LString& value) { text = value; }
    // Unless a box already shows: marks the dialog showing and unanswered,
    // then starts the box's thread. The flags are stored before the thread
    // starts, so a box that answers at once cannot be overwritten.
    void open() override;
    // On the dialog's thread: the box, then the answer. Yes accepts; so
    // does a box that could not be shown at all, unless it was dismissed.
    void run() override;
    // Takes down a box that shows (it answers as closed without a button)
    // and waits until its thread has ended.
    void dismiss();

private:
    friend manager::Singleton<MessageCloseDialog>;
    MessageCloseDialog();

    LString caption;
    LString text;
    util::Thread thread;
    std::thread worker;
    // From open() until run() has stored its answer.
    std::atomic<bool> running{false};
    // While dismiss() takes the box down.
    std::atomic<bool> dismissing{false};
};

} // namespace llib::dialog
