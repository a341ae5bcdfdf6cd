#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class BoxFocusLink;

// The program window's X11 window, where the keyboard focus goes back to
// once a box is answered; 0 while there is none. Set by the window.
void setBoxFocusHome(std::uint32_t window);

// Gives an SDL X11 box the keyboard focus while it lives, and the program
// window afterwards. Without a window manager nobody else does: the focus
// would stay on the program window, and the box could be answered with the
// mouse only. A watcher thread with its own X connection looks for the box
// (a viewable window titled with the box's caption, which was not on the
// screen when the watch began), focuses it as soon as it is viewable, and
// again whenever the focus has fallen back to no window (another box that
// had it closed). When the last watch ends, a focus that is still on the
// box or on no window goes back to the program window, so that the program
// takes its keys again at once; a focus that a window manager or the player
// has moved elsewhere is left where it is. A box answered before it was
// found leaves the focus alone. Without an X display nothing is done.
class BoxFocus final {
public:
    explicit BoxFocus(std::string title);
    // Ends the watch (giving the focus back) before it returns.
    ~BoxFocus();
    BoxFocus(const BoxFocus&) = delete;
    BoxFocus& operator=(const BoxFocus&) = delete;

private:
    void watch();
    // Waits until the next look (later once the box is found); false once
    // the watch is to end.
    bool rest(bool found);

    std::string title_;
    std::unique_ptr<BoxFocusLink> link_;
    std::vector<std::uint32_t> earlier_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace platform
