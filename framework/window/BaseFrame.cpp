/*
 * Carries a platform window from hidden creation through showing and message handling to its end.
 * createWindow stores the handle and registers the frame as the window's close query; show then
 * switches message forwarding together with the visible state. Messages go to the derived frame
 * first and to the window afterwards. After destroy, dispatch and close, forgetDestroyedWindow
 * runs, so that neither the handle nor the message boxes' owner keeps pointing at a window that
 * has gone.
 */
#include "framework/window/BaseFrame.h"

#include "foundation/util/LMessageBox.h"

namespace llib::awt {

BaseFrame::BaseFrame(std::unique_ptr<platform::Window> w) : window(std::move(w)) {}

BaseFrame::~BaseFrame() {
    // Order matters: events and the close query are cut off before destroy, and the check for a
    // vanished window comes after it.
    eventsEnabled = false;
    window->setCloseQuery(nullptr);
    window->destroy();
    forgetDestroyedWindow();
}

void BaseFrame::setVisible() {
    createWindow();
}

void BaseFrame::createWindow() {
    // Off the screen in window mode until show() centres it.
    const int x = fullScreen ? 0 : -100 - width;
    // A height of 480 gives y = -580, which puts the bottom edge at -100.
    const int y = fullScreen ? 0 : -100 - height;
    switch (window->create({className, clientWidth, clientHeight, fullScreen}, x, y)) {
    case platform::WindowStatus::Ok:
        break;
    case platform::WindowStatus::InitFailed:
        util::LMessageBox::error(u"BaseFrame.createWindow()", u"RegisterClass()に失敗しました。");
        return;
    case platform::WindowStatus::CreateFailed:
        util::LMessageBox::error(u"BaseFrame.createWindow()", u"CreateWindowに失敗しました。");
        return;
    }
    window->setCloseQuery(this);
    windowHandle = window->handle();
    // Boxes are owned by the window only once it is shown on the screen
    // (show): a box is centred on its owner, and the window starts hidden
    // and off the screen.
    window->setVisible(false);
}

void BaseFrame::show(bool visible) {
    if (!visible) {
        window->setVisible(false);
        // The owner is taken back only if it is this window; another owner stays.
        if (windowHandle && util::LMessageBox::getOwner() == windowHandle) {
            util::LMessageBox::setOwner(nullptr);
        }
        shown = false;
        eventsEnabled = false;
        return;
    }
    if (width == 0 || height == 0) {
        LString text(u"ウィンドウのサイズが適切でありません。(");
        text.append(width).append(u", ").append(height).append(u")");
        util::LMessageBox::alert(text);
        return;
    }
    if (!fullScreen) {
        const platform::ScreenSize screen = window->screenSize();
        window->move((screen.width - width) >> 1, (screen.height - height) >> 1);
    }
    window->setVisible(true);
    if (window->exists()) {
        util::LMessageBox::setOwner(windowHandle);
    }
    shown = true;
    eventsEnabled = true;
}

bool BaseFrame::peekMessage(platform::WindowMessage& message) {
    return window->peek(message);
}

void BaseFrame::dispatchMessage(platform::WindowMessage message) {
    if (eventsEnabled) {
        handleMessage(message);
    }
    window->dispatch(message);
    forgetDestroyedWindow();
}

bool BaseFrame::pumpMessage() {
    platform::WindowMessage message;
    if (!peekMessage(message)) {
        // An empty queue answers false while the window is hidden, so a loop on this result can
        // end without a quit message.
        return shown;
    }
    if (message == platform::WindowMessage::Quit) {
        return false;
    }
    dispatchMessage(message);
    return true;
}

void BaseFrame::dispose() {
    if (disposed) {
        return;
    }
    window->close();
    forgetDestroyedWindow();
    iconName.clear();
    smallIconName.clear();
    disposed = true;
}

void BaseFrame::forgetDestroyedWindow() {
    if (!window->exists() && windowHandle) {
        if (util::LMessageBox::getOwner() == windowHandle) {
            util::LMessageBox::setOwner(nullptr);
        }
        windowHandle = nullptr;
    }
}

} // namespace llib::awt
