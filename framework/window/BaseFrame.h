#pragma once

#include "foundation/string/LString.h"
#include "framework/window/LComponent.h"
#include "platform/window/Window.h"

#include <memory>

namespace llib::awt {

// The program window: created hidden, shown centred, closed through
// canClose. `width`/`height` are the outer size used for placing the window;
// `clientWidth`/`clientHeight` the client area and back buffer.
class BaseFrame : public LContainer, public platform::CloseQuery {
public:
    explicit BaseFrame(std::unique_ptr<platform::Window> window);
    // Destroys a window that is still open without asking canClose and
    // without forwarding anything to the (half-destroyed) frame.
    ~BaseFrame() override;

    // May the window close now? True here.
    bool canClose() override { return true; }
    virtual void show(bool visible);
    // Creates the window (hidden).
    virtual void setVisible();
    virtual void leaveFullScreen() {}
    virtual void handleMessage(platform::WindowMessage message) = 0;
    virtual void extraHook() = 0;

    void paint(LGraphics& graphics) override { LContainer::paint(graphics); }

    void setIconName(const LString& name) { iconName = name; }
    void setSmallIconName(const LString& name) { smallIconName = name; }
    // Error box captioned "BaseFrame.createWindow()" on failure.
    void createWindow();
    // Takes at most one message; false when none is waiting.
    bool peekMessage(platform::WindowMessage& message);
    // Forwards to handleMessage (once shown), then runs the window's part:
    // a close request asks canClose.
    void dispatchMessage(platform::WindowMessage message);
    // One message: false for a quit; true after handling another; with none
    // waiting, whether the window is shown.
    bool pumpMessage();
    // Once: a close request through canClose.
    void dispose();

    bool isShown() const { return shown; }
    bool isDisposed() const { return disposed; }
    platform::Window& getWindow() { return *window; }
    // The location of the window's handle (null once the window is gone).
    platform::WindowHandle* getWindowHandleLocation() { return &windowHandle; }

    bool fullScreen = false;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;

protected:
    // Clears what points at a window that no longer exists.
    void forgetDestroyedWindow();

    std::unique_ptr<platform::Window> window;
    platform::WindowHandle windowHandle = nullptr;
    bool disposed = false;
    bool eventsEnabled = false;
    bool shown = false;
    LString iconName;
    LString smallIconName;
    LString className{u"翠陵－常世の千灯－"};
};

} // namespace llib::awt
