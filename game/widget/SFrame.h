#pragma once

#include "framework/window/DXFrame.h"

namespace suiryo::widget {

// The game's window: the game's icons, an opaque black clear colour, and a
// close that asks the player first.
class SFrame final : public llib::dxt::DXFrame {
public:
    SFrame(std::unique_ptr<platform::Window> window, platform::gfx::DeviceFactory* direct3D,
           bool fullScreen);

    // Granted when closeAllowed is set; otherwise the quit confirmation's
    // answer (the first request opens it and is refused).
    bool canClose() override;

    bool closeAllowed = false;
};

} // namespace suiryo::widget
