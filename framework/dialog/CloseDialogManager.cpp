/*
 * Stands between a close request and the window: a request either opens the shared quit dialog and
 * is refused, or is granted by the dialog's flags.
 */
#include "framework/dialog/CloseDialogManager.h"

#include "framework/dialog/MessageCloseDialog.h"

namespace llib::dialog {

CloseDialogManager::CloseDialogManager() : dialog(&MessageCloseDialog::getInstance()) {}

bool CloseDialogManager::canClose() {
    // After a no both flags are clear, so the next request asks again.
    if ((opened && dialog->isShowing()) || dialog->isAccepted()) {
        return true;
    }
    dialog->setCaption(u"終了確認");
    dialog->setText(u"「翠陵－常世の千灯－」を終了しますか？");
    dialog->open();
    opened = true;
    return false;
}

bool CloseDialogManager::isShowing() const {
    return opened && dialog->isShowing();
}

bool CloseDialogManager::isAccepted() const {
    return opened && dialog->isAccepted();
}

} // namespace llib::dialog
