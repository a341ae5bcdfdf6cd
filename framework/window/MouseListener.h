#pragma once

#include <cstdint>

namespace llib::awt {

// Mouse listener interfaces the frames inherit. The program ignores the
// mouse: nothing installs a listener, and the default bodies do nothing.
class MouseListener {
public:
    virtual ~MouseListener() = default;
    virtual void mouseMoved(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
    virtual void mouseEntered(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
    virtual void mouseExited(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
    // (x, y, button 1 left or 2 right, 1)
    virtual void mousePressed(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
    virtual void mouseReleased(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
};

class MouseWheelListener {
public:
    virtual ~MouseWheelListener() = default;
    // (0, 0, 0x1000 up or 0x2000 down, notches)
    virtual void mouseWheelMoved(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
};

} // namespace llib::awt
