#pragma once

#include "platform/window/Window.h"

struct SDL_Window;
struct SDL_Surface;

namespace platform {

// The real window over SDL2. The back buffer goes to SDL's window surface
// (no GPU renderer): copied as it is in window mode, scaled to fit with black
// bars in full screen, which is SDL's desktop full screen under a window
// manager and a borderless window over the whole display without one. A
// window given another size from outside (a window manager's own full
// screen) shows the picture scaled to fit too.
class SdlWindow final : public Window {
public:
    SdlWindow() = default;
    ~SdlWindow() override;

    [[nodiscard]] WindowStatus create(const WindowConfig& config, int x, int y) override;
    bool exists() const override { return window_ != nullptr; }
    void setVisible(bool visible) override;
    void move(int x, int y) override;
    void setFullScreen(bool fullScreen) override;
    ScreenSize screenSize() const override;
    [[nodiscard]] bool present(const PixelView& frame) override;
    bool hasFocus() const override;
    WindowHandle handle() const override { return window_; }

protected:
    void pump() override;
    void destroyNative() override;
    void applyCursor(bool visible) override;

private:
    void translate(const void* event);
    bool presentConverted(const PixelView& frame, SDL_Surface* target);
    void followManagedState(const void* message);

    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    unsigned windowId_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    // Full screen without a window manager: the window itself covers the
    // display.
    bool covering_ = false;
    // The window manager has put the window into full screen by itself, and
    // it may be given any size there.
    bool managedSizeFree_ = false;
};

} // namespace platform
