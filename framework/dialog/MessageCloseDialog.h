#pragma once

#include "foundation/manager/Singleton.h"
#include "foundation/string/LString.h"
#include "foundation/thread/Thread.h"
#include "framework/dialog/CloseDialog.h"

#include <thread>

namespace llib::dialog {

// The quit confirmation as a Yes/No box on a thread of its own, so that the
// frame loop keeps drawing while the player decides.
class MessageCloseDialog final : public CloseDialog,
                                 public util::Runnable,
                                 public manager::Singleton<MessageCloseDialog> {
public:
    // Waits for a box that is still up: the thread must not outlive the
    // strings it shows.
    ~MessageCloseDialog() override;

    // Caption and text are set between openings, never while a box shows.
    void setCaption(const LString& value) { caption = value; }
    void setText(const LString& value) { text = value; }
    // Unless a box already shows: marks the dialog showing and unanswered,
    // then starts the box's thread. The flags are stored before the thread
    // starts, so a box that answers at once cannot be overwritten.
    void open() override;
    // On the dialog's thread: the box, then the answer.
    void run() override;

private:
    friend manager::Singleton<MessageCloseDialog>;
    MessageCloseDialog();

    LString caption;
    LString text;
    util::Thread thread;
    std::thread worker;
};

} // namespace llib::dialog
