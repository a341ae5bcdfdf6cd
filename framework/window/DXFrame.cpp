/*
 * Couples the platform window to the renderer and keeps both in the same screen mode. setVisible
 * creates the window and then the device. applyScreenMode carries a later change of fullScreenMode
 * to the device first and the window second, because the device's answer decides whether full
 * screen holds. Pictures come back from the device through present, which hands their pixels to
 * the window.
 */
#include "framework/window/DXFrame.h"

#include "foundation/util/LMessageBox.h"

namespace llib::dxt {

DXFrame::DXFrame(std::unique_ptr<platform::Window> w, platform::gfx::DeviceFactory* factory,
                 bool fullScreen)
    : BaseFrame(std::move(w)), fullScreenMode(fullScreen), direct3D(factory) {
    this->fullScreen = fullScreen;
    // No device exists yet; the renderer keeps the presenter and passes it on in initialize.
    renderer.setPresenter(this);
}

DXFrame::~DXFrame() {
    // The device goes before the base destructor destroys the window.
    renderer.release();
}

void DXFrame::setClearColor(std::int32_t red, std::int32_t green, std::int32_t blue,
                            std::int32_t alpha) {
    renderer.setClearColor(awt::Color(red, green, blue, alpha));
}

void DXFrame::setVisible() {
    createWindow();
    if (!fullScreenMode) {
        window->move(-width, -height);
    }
    window->setVisible(true);
    renderer.release();
    if (!renderer.initialize(direct3D, getWindowHandleLocation(), fullScreenMode, clientWidth,
                             clientHeight)) {
        util::LMessageBox::error(u"DXFrame.setVisible()", u"Rendererの初期化に失敗しました。");
    }
    if (!fullScreenMode) {
        window->setFullScreen(false);
        window->setVisible(false);
    }
    window->showCursor(!fullScreenMode);
}

void DXFrame::applyScreenMode() {
    if (renderer.getCurrentScene()) {
        if (!renderer.reset(fullScreenMode)) {
            fullScreenMode = false;
        }
    } else {
        // Until a scene has been handed to render, a request for full screen ends in window mode.
        fullScreenMode = false;
    }
    if (!fullScreenMode) {
        window->setFullScreen(false);
        const platform::ScreenSize screen = window->screenSize();
        window->move((screen.width - width) >> 1, (screen.height - height) >> 1);
    } else {
        window->setFullScreen(true);
        window->move(0, 0);
    }
    window->setVisible(true);
    window->showCursor(!fullScreenMode);
}

void DXFrame::toggleFullScreen() {
    fullScreenMode = !fullScreenMode;
    applyScreenMode();
    // applyScreenMode shows the cursor in window mode, so it is hidden again afterwards.
    window->showCursor(false);
}

void DXFrame::leaveFullScreen() {
    if (fullScreenMode) {
        fullScreenMode = false;
        applyScreenMode();
        window->showCursor(false);
    }
}

bool DXFrame::present(const platform::gfx::Surface& backBuffer) {
    return window->present(
        {backBuffer.row(0), backBuffer.width(), backBuffer.height(), backBuffer.pitch()});
}

} // namespace llib::dxt
