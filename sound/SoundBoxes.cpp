/*
 * Shows the sound code's boxes at once, or queues them in the calling thread's innermost live
 * DeferredBoxes. Guards nest through outer_.
 */
#include "sound/SoundBoxes.h"

#include "foundation/util/LMessageBox.h"

namespace llib::sound {

namespace {

thread_local DeferredBoxes* active = nullptr;

} // namespace

DeferredBoxes::DeferredBoxes() : outer_(active) {
    active = this;
}

DeferredBoxes::~DeferredBoxes() {
    // Unhooked first: otherwise the calls below would append to boxes_ while it is being walked.
    // Under an outer guard the boxes move to its queue.
    active = outer_;
    for (const Box& box : boxes_) {
        if (box.alert) {
            alertBox(box.text);
        } else {
            errorBox(box.caption, box.text);
        }
    }
}

void errorBox(const LString& caption, const LString& text) {
    if (active != nullptr) {
        active->boxes_.push_back({false, caption, text});
        return;
    }
    util::LMessageBox::error(caption, text);
}

void alertBox(const LString& text) {
    if (active != nullptr) {
        active->boxes_.push_back({true, LString(), text});
        return;
    }
    util::LMessageBox::alert(text);
}

} // namespace llib::sound
