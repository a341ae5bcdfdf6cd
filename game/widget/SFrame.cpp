/*
 * Gives a DXFrame its icon names and clear colour. canClose tests closeAllowed first, so a set
 * flag closes the window without asking the CloseDialogManager.
 */
#include "game/widget/SFrame.h"

#include "framework/dialog/CloseDialogManager.h"

namespace suiryo::widget {

SFrame::SFrame(std::unique_ptr<platform::Window> window, platform::gfx::DeviceFactory* direct3D,
               bool fullScreen)
    : DXFrame(std::move(window), direct3D, fullScreen) {
    setIconName(u"ICON");
    setSmallIconName(u"SMALL_ICON");
    setClearColor(0, 0, 0, 255);
}

bool SFrame::canClose() {
    return closeAllowed || llib::dialog::CloseDialogManager::getInstance().canClose();
}

} // namespace suiryo::widget
