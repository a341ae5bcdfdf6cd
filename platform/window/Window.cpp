/*
 * Runs the message queue and the close protocol that the backends share. A message goes from a
 * signal or the backend through peek to the caller, who hands it to dispatch.
 */
#include "platform/window/Window.h"

#include "platform/window/TerminationSignals.h"

namespace platform {

bool Window::peek(WindowMessage& message) {
    switch (takeTerminationRequest()) {
    case TerminationRequest::Ask:
        post(WindowMessage::CloseRequest);
        break;
    case TerminationRequest::End:
        post(WindowMessage::Terminate);
        break;
    case TerminationRequest::None:
        break;
    }
    // Pumping after the signal check queues a signal's message ahead of the backend events
    // gathered here, though still behind older ones.
    pump();
    if (queue_.empty()) {
        return false;
    }
    message = queue_.front();
    queue_.pop_front();
    return true;
}

void Window::dispatch(WindowMessage message) {
    if (message == WindowMessage::CloseRequest) {
        close();
    } else if (message == WindowMessage::Terminate) {
        if (exists()) {
            destroy();
        } else {
            post(WindowMessage::Quit);
        }
    }
}

bool Window::close() {
    if (!exists()) {
        return false;
    }
    if (closeQuery_ && !closeQuery_->canClose()) {
        return false;
    }
    destroy();
    return true;
}

void Window::destroy() {
    // This check keeps a second call from queuing another Quit.
    if (!exists()) {
        return;
    }
    destroyNative();
    post(WindowMessage::Quit);
}

int Window::showCursor(bool show) {
    cursorCount_ += show ? 1 : -1;
    // Calls nest: two hides from 0 give -2, and the cursor returns only after two shows.
    applyCursor(cursorCount_ >= 0);
    return cursorCount_;
}

} // namespace platform
