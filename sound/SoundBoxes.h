#pragma once

#include "foundation/string/LString.h"

#include <utility>
#include <vector>

namespace llib::sound {

// The sound library's error boxes. While a DeferredBoxes guard lives on a
// thread, that thread's boxes are held back and shown when the guard ends:
// a stream declares the guard before taking its lock, so no box is ever on
// screen while the lock is held and the other thread can go on refilling.
void errorBox(const LString& caption, const LString& text);
// An error box captioned "エラー".
void alertBox(const LString& text);

class DeferredBoxes final {
public:
    DeferredBoxes();
    ~DeferredBoxes();
    DeferredBoxes(const DeferredBoxes&) = delete;
    DeferredBoxes& operator=(const DeferredBoxes&) = delete;

private:
    friend void errorBox(const LString&, const LString&);
    friend void alertBox(const LString&);
    struct Box {
        bool alert;
        LString caption;
        LString text;
    };
    DeferredBoxes* outer_;
    std::vector<Box> boxes_;
};

} // namespace llib::sound
