#pragma once

#include "foundation/manager/Singleton.h"

namespace llib::dialog {

class MessageCloseDialog;

// What the game window and the frame loop ask about the quit confirmation.
class CloseDialogManager final : public manager::Singleton<CloseDialogManager> {
public:
    // May the window close now? The first request opens the confirmation
    // and is refused; a request while it shows, or after a yes, is granted.
    bool canClose();
    bool isShowing() const;
    bool isAccepted() const;

private:
    friend manager::Singleton<CloseDialogManager>;
    CloseDialogManager();

    bool opened = false;
    MessageCloseDialog* dialog;
};

} // namespace llib::dialog
