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
    // The box may not be up yet when the first request goes out: ask again
    // until the thread has answered.
    while (running.load(std::memory_order_acquire)) {
        platform::messageBoxBackend().dismissAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (worker.joinable()) {
        worker.join();
    }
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
    const int answer = util::LMessageBox::confirm(caption, text);
    store(false, answer == 6);
    running.store(false, std::memory_order_release);
}

} // namespace llib::dialog
