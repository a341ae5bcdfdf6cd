#pragma once

#include "platform/window/Window.h"

#include <cstdint>
#include <vector>

namespace platform {

// The headless window: no display, every call recorded, close requests and
// focus changes injected by the test, presented frames kept.
class FakeWindow final : public Window {
public:
    FakeWindow() = default;

    [[nodiscard]] WindowStatus create(const WindowConfig& config, int x, int y) override;
    bool exists() const override { return exists_; }
    void setVisible(bool visible) override { visible_ = visible; }
    void move(int x, int y) override;
    void setFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }
    ScreenSize screenSize() const override { return screen_; }
    [[nodiscard]] bool present(const PixelView& frame) override;
    bool hasFocus() const override { return exists_ && focus_; }
    WindowHandle handle() const override;

    // What the next create answers.
    void failCreate(WindowStatus status) { createStatus_ = status; }
    void setScreenSize(ScreenSize size) { screen_ = size; }
    void setFocus(bool focus) { focus_ = focus; }
    // A close request as the close box would send it (queued).
    void requestClose() { post(WindowMessage::CloseRequest); }
    void queue(WindowMessage message) { post(message); }

    const WindowConfig& config() const { return config_; }
    bool visible() const { return visible_; }
    bool fullScreen() const { return fullScreen_; }
    bool cursorVisible() const { return cursorVisible_; }
    int x() const { return x_; }
    int y() const { return y_; }
    int createCount() const { return createCount_; }
    int destroyCount() const { return destroyCount_; }
    int presentCount() const { return presentCount_; }
    // The last presented frame, packed rows (pitch = 4 x width).
    const std::vector<std::uint32_t>& lastFrame() const { return lastFrame_; }
    int lastWidth() const { return lastWidth_; }
    int lastHeight() const { return lastHeight_; }

protected:
    void pump() override {}
    void destroyNative() override;
    void applyCursor(bool visible) override { cursorVisible_ = visible; }

private:
    WindowStatus createStatus_ = WindowStatus::Ok;
    WindowConfig config_;
    ScreenSize screen_{1920, 1080};
    bool exists_ = false;
    bool visible_ = false;
    bool fullScreen_ = false;
    bool focus_ = true;
    bool cursorVisible_ = true;
    int x_ = 0;
    int y_ = 0;
    int createCount_ = 0;
    int destroyCount_ = 0;
    int presentCount_ = 0;
    std::vector<std::uint32_t> lastFrame_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

} // namespace platform
