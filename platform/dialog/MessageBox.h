#pragma once

#include <string_view>

namespace platform {

// The window a box belongs to; null for an ownerless box.
using WindowHandle = void*;

enum class BoxKind { Error, Information, Warning, Question };

// What a box answers, with the original platform's values.
enum BoxAnswer : int { kBoxFailed = 0, kBoxOk = 1, kBoxYes = 6, kBoxNo = 7 };

// Shows one blocking box and answers which button closed it.
class MessageBoxBackend {
public:
    virtual ~MessageBoxBackend() = default;
    virtual int show(WindowHandle owner, std::u16string_view caption, std::u16string_view text,
                     BoxKind kind) = 0;
    // Takes down every box that is showing now, as if it were closed without
    // a button: each of their show() calls answers kBoxFailed. For a program
    // that ends while a box waits on another thread; later boxes show as
    // usual.
    virtual void dismissAll() = 0;
};

// What every box goes through: the SDL backend unless a test installed
// another. Once a termination signal has come (terminationRequested), a box
// that shows is taken down and no further box is shown: each answers
// kBoxFailed. Install before any thread shows a box.
MessageBoxBackend& messageBoxBackend();
// Null restores the SDL backend. The caller keeps ownership.
void setMessageBoxBackend(MessageBoxBackend* backend);

} // namespace platform
