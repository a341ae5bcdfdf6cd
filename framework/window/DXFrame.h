#pragma once

#include "framework/window/BaseFrame.h"
#include "framework/window/Renderer.h"
#include "platform/graphics/Device.h"

namespace platform::gfx {
class DeviceFactory;
}

namespace llib::dxt {

// The program window with its renderer and the full-screen switch.
class DXFrame : public awt::BaseFrame,
                public virtual awt::MouseListener,
                public virtual awt::MouseWheelListener,
                private platform::gfx::Presenter {
public:
    // `direct3D` makes the device (not owned; null: no device can be made).
    DXFrame(std::unique_ptr<platform::Window> window, platform::gfx::DeviceFactory* direct3D,
            bool fullScreen);
    ~DXFrame() override;

    void refresh() override {}
    // Creates the window and the device; the window stays hidden in window
    // mode until show(true).
    void setVisible() override;
    // Leaves full screen (if in it), then hides the cursor.
    void leaveFullScreen() override;
    // The program ignores the mouse, and the platform delivers none.
    void handleMessage(platform::WindowMessage) override {}
    void extraHook() override {}

    void setClearColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha);
    // Applies fullScreenMode to the device and the window; a failed switch
    // ends in window mode with fullScreenMode cleared.
    void applyScreenMode();
    void toggleFullScreen();

    Renderer& getRenderer() { return renderer; }
    bool isFullScreenMode() const { return fullScreenMode; }

    bool fullScreenMode;

private:
    bool present(const platform::gfx::Surface& backBuffer) override;

    platform::gfx::DeviceFactory* direct3D;
    Renderer renderer;
};

} // namespace llib::dxt
