/*
 * Shows the program's message boxes. The public calls choose a caption and kind and go through
 * show, which passes the box to the platform backend with the owner window held by the single
 * instance.
 */
#include "foundation/util/LMessageBox.h"

namespace llib::util {

int LMessageBox::show(const LString& caption, const LString& text, platform::BoxKind kind) {
    // The owner is read afresh for each box, so one shown before setOwner is passed a null owner.
    return platform::messageBoxBackend().show(getInstance().owner.load(), caption, text, kind);
}

int LMessageBox::error(const LString& caption, const LString& text) {
    return show(caption, text, platform::BoxKind::Error);
}

int LMessageBox::alert(const LString& text) {
    return show(u"エラー", text, platform::BoxKind::Error);
}

int LMessageBox::info(const LString& text) {
    return show(u"表示", text, platform::BoxKind::Information);
}

int LMessageBox::confirm(const LString& caption, const LString& text) {
    // A result of 0, when no box could be shown, therefore counts as No.
    return show(caption, text, platform::BoxKind::Question) == platform::kBoxYes ? platform::kBoxYes
                                                                                 : platform::kBoxNo;
}

void LMessageBox::padNotFound() {
    show(u"パッド検出", u"パッドが見つかりませんでした。", platform::BoxKind::Warning);
}

void LMessageBox::setOwner(platform::WindowHandle window) {
    getInstance().owner.store(window);
}

platform::WindowHandle LMessageBox::getOwner() {
    return getInstance().owner.load();
}

} // namespace llib::util
