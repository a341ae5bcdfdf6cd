#pragma once

#include "platform/dialog/MessageBox.h"

namespace platform {

// Boxes through SDL_ShowMessageBox. A box has a parent window only on the
// main thread (SDL windows belong to it) and only while that window is shown
// on the screen: SDL centres a box on its parent, and a hidden or off-screen
// parent would put the box where nobody sees it. When no box can be shown,
// the text and SDL's reason go to stderr and the answer is that of a failed
// box. While a box shows it has the keyboard focus (see BoxFocus), and its
// process ends with the program (see guardChildProcesses).
class SdlMessageBox final : public MessageBoxBackend {
public:
    int show(WindowHandle owner, std::u16string_view caption, std::u16string_view text,
             BoxKind kind) override;
    // SDL's X11 box runs in a child process of ours, which would outlive the
    // program: the children are ended, and their show() calls return.
    void dismissAll() override;
};

} // namespace platform
