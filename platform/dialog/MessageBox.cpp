#include "platform/dialog/MessageBox.h"

#include "platform/Replaceable.h"
#include "platform/dialog/SdlMessageBox.h"

namespace platform {

namespace {
Replaceable<MessageBoxBackend, SdlMessageBox> backend;
}

MessageBoxBackend& messageBoxBackend() {
    return backend.get();
}

void setMessageBoxBackend(MessageBoxBackend* replacement) {
    backend.install(replacement);
}

} // namespace platform
