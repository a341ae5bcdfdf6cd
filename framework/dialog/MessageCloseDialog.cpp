#include "framework/dialog/MessageCloseDialog.h"

#include "foundation/util/LMessageBox.h"

namespace llib::dialog {

MessageCloseDialog::MessageCloseDialog() : thread(this) {}

MessageCloseDialog::~MessageCloseDialog() {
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
    worker = thread.start();
}

void MessageCloseDialog::run() {
    const int answer = util::LMessageBox::confirm(caption, text);
    store(false, answer == 6);
}

} // namespace llib::dialog
