#pragma once

#include "platform/dialog/MessageBox.h"

namespace platform {

// Boxes through SDL_ShowMessageBox. Off the main thread a box has no parent
// window (SDL windows belong to the main thread). When no box can be shown,
// the text goes to stderr and the answer is that of a failed box.
class SdlMessageBox final : public MessageBoxBackend {
public:
    int show(WindowHandle owner, std::u16string_view caption, std::u16string_view text,
             BoxKind kind) override;
};

} // namespace platform
