#pragma once

#include "foundation/manager/Singleton.h"
#include "foundation/string/LString.h"
#include "platform/dialog/MessageBox.h"

#include <atomic>

namespace llib::util {

// The process-wide message box service. Every box is modal and owned by the
// program window once that exists. Safe to call from the quit-confirmation
// thread once the main thread has created the instance.
class LMessageBox final : public manager::Singleton<LMessageBox> {
public:
    // An error box (OK) with the caller's caption and text; answers the
    // platform's result (0 when no box could be shown).
    static int error(const LString& caption, const LString& text);
    // An error box captioned "エラー".
    static int alert(const LString& text);
    // An information box captioned "表示".
    static int info(const LString& text);
    // A Yes/No question: 6 for Yes, 7 for every other outcome.
    static int confirm(const LString& caption, const LString& text);
    // The warning that no game controller was found.
    static void padNotFound();

    static void setOwner(platform::WindowHandle owner);
    static platform::WindowHandle getOwner();

private:
    friend manager::Singleton<LMessageBox>;
    LMessageBox() = default;
    static int show(const LString& caption, const LString& text, platform::BoxKind kind);

    std::atomic<platform::WindowHandle> owner{nullptr};
};

} // namespace llib::util
