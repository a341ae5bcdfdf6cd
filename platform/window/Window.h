#pragma once

#include "platform/dialog/MessageBox.h"

#include <cstdint>
#include <deque>
#include <string>

namespace platform {

// What our window reports, one message at a time. Only what the frame loop
// acts on is queued: mouse motion and keys never are (the keyboard is read as
// a state array), so a close request never waits behind input events.
// Terminate ends the run without asking (a terminating signal): the window
// is destroyed and Quit follows, as after a granted close.
enum class WindowMessage { CloseRequest, Terminate, Quit, FocusGained, FocusLost, Shown, Hidden };

struct WindowConfig {
    std::u16string title;
    int clientWidth = 0;
    int clientHeight = 0;
    bool fullScreen = false;
};

enum class WindowStatus { Ok, InitFailed, CreateFailed };

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// One frame to show: A8R8G8B8 pixels, rows `pitch` bytes apart.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Asked when the window is to close; the frame above answers.
class CloseQuery {
public:
    virtual ~CloseQuery() = default;
    virtual bool canClose() = 0;
};

// The program window with its own message queue and close protocol: a close
// request (close box, window manager, SDL's quit on the last window) asks the
// close query; a refused close keeps the window; a granted one destroys the
// window and then queues Quit. The cursor is shown while its display counter
// is 0 or more, as on the original platform.
class Window {
public:
    Window() = default;
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window hidden, at the given position, with the client size.
    [[nodiscard]] virtual WindowStatus create(const WindowConfig& config, int x, int y) = 0;
    virtual bool exists() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void move(int x, int y) = 0;
    // Full screen is the desktop's mode with the picture scaled and
    // letterboxed; the display mode itself never changes.
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual ScreenSize screenSize() const = 0;
    [[nodiscard]] virtual bool present(const PixelView& frame) = 0;
    // Whether the window has the keyboard focus (input reads nothing otherwise).
    virtual bool hasFocus() const = 0;
    // The owner handle for message boxes; null without a window.
    virtual WindowHandle handle() const = 0;

    // Takes at most one message after moving the termination signals (see
    // TerminationSignals) and the backend's events into the queue; false
    // when none is waiting.
    bool peek(WindowMessage& message);
    // Acts on a message taken by peek: a close request runs close(), a
    // terminate runs destroy() (and queues Quit even without a window).
    void dispatch(WindowMessage message);
    // A synchronous close request: asks the query (no query grants it) and
    // destroys the window when granted. Answers whether it closed.
    bool close();
    // Destroys the window without asking and queues Quit once.
    void destroy();
    void setCloseQuery(CloseQuery* query) { closeQuery_ = query; }

    // ShowCursor: +1 or -1 on the counter; answers the new count.
    int showCursor(bool show);
    int cursorCount() const { return cursorCount_; }

protected:
    void post(WindowMessage message) { queue_.push_back(message); }
    // Moves pending backend events into the queue.
    virtual void pump() = 0;
    virtual void destroyNative() = 0;
    virtual void applyCursor(bool visible) = 0;

private:
    std::deque<WindowMessage> queue_;
    CloseQuery* closeQuery_ = nullptr;
    int cursorCount_ = 0;
};

} // namespace platform
