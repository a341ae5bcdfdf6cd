#include "platform/dialog/MessageBox.h"

#include "platform/dialog/SdlMessageBox.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<MessageBoxBackend*> installed{nullptr};
}

MessageBoxBackend& messageBoxBackend() {
    static SdlMessageBox sdl;
    MessageBoxBackend* b = installed.load();
    return b ? *b : sdl;
}

void setMessageBoxBackend(MessageBoxBackend* backend) {
    installed.store(backend);
}

} // namespace platform
