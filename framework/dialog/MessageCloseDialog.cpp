#include "framework/dialog/MessageCloseDialog.h"

#include "foundation/util/LMessageBox.h"
#include "platform/dialog/MessageBox.h"

#include <chrono>

namespace llib::dialog {

MessageCloseDialog::MessageCloseDialog() : thread(this) {}

MessageCloseDialog::~MessageCloseDialog() {
    dismiss();
}

void MessageCloseDialog::dismiss() {
    dismissing.store(true, std::memory_order_release);
    // The box may not be up yet when the first request goes out: ask again
    // until the thread has answered.
    while (running.load(std::memory_order_acquire)) {
        platform::messageBoxBackend().dismissAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (worker.joinable()) {
        worker.join();
    }
    dismissing.store(false, std::memory_order_release);
}

void MessageCloseDialog::open() {
    if (isShowing()) {
        return;
    }
    // A thread that has answered may still be returning.
    if (worker.joinable()) {
        worker.join();
    }
    // The message box service must exist before a second thread uses it.
    util::LMessageBox::getInstance();
    store(true, false);
    running.store(true, std::memory_order_release);
    worker = thread.start();
}

void MessageCloseDialog::run() {
    const int answer = platform::messageBoxBackend().show(util::LMessageBox::getOwner(), caption,
                                                          text, platform::BoxKind::Question);
    // A question that cannot be put at all (no display for boxes) grants
    // the close: the player asked to quit, and the window could otherwise
    // never be closed. A box taken down at the program's end answers nothing.
    const bool yes = answer == platform::kBoxYes || (answer == platform::kBoxFailed &&
                                                     !dismissing.load(std::memory_order_acquire));
    store(false, yes);
    running.store(false, std::memory_order_release);
}

} // namespace llib::dialog
