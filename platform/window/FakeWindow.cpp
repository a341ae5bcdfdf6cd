/*
 * Mimics a window by recording what is asked of it: creation, position and a copy of the last
 * frame, with nothing drawn.
 */
#include "platform/window/FakeWindow.h"

#include <cstring>

namespace platform {

WindowStatus FakeWindow::create(const WindowConfig& config, int x, int y) {
    // Counted before the status test, so refused attempts count too; they leave the earlier state
    // as it was.
    ++createCount_;
    if (createStatus_ != WindowStatus::Ok) {
        return createStatus_;
    }
    config_ = config;
    exists_ = true;
    visible_ = false;
    fullScreen_ = config.fullScreen;
    x_ = x;
    y_ = y;
    return WindowStatus::Ok;
}

void FakeWindow::move(int x, int y) {
    x_ = x;
    y_ = y;
}

bool FakeWindow::present(const PixelView& frame) {
    if (!exists_ || !frame.pixels || frame.width <= 0 || frame.height <= 0) {
        return false;
    }
    ++presentCount_;
    lastWidth_ = frame.width;
    lastHeight_ = frame.height;
    lastFrame_.resize(static_cast<std::size_t>(frame.width) * frame.height);
    const auto* row = reinterpret_cast<const unsigned char*>(frame.pixels);
    // Source rows lie pitch bytes apart but are stored without gaps: at width 3 and pitch 16, 12
    // bytes are copied and 4 skipped.
    for (int y = 0; y < frame.height; ++y, row += frame.pitch) {
        std::memcpy(&lastFrame_[static_cast<std::size_t>(y) * frame.width], row,
                    static_cast<std::size_t>(frame.width) * 4);
    }
    return true;
}

WindowHandle FakeWindow::handle() const {
    // The object's own address serves as the non-null handle.
    return exists_ ? const_cast<FakeWindow*>(this) : nullptr;
}

void FakeWindow::destroyNative() {
    exists_ = false;
    visible_ = false;
    ++destroyCount_;
}

} // namespace platform
