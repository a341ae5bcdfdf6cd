#pragma once

#include "framework/awt/Color.h"
#include "framework/graphics/LFont.h"
#include "framework/window/LGraphics.h"
#include "framework/window/MouseListener.h"

#include <cstdint>
#include <vector>

namespace llib::awt {

// The bottom of the component chain: visibility, position, size, colours
// and the font its texts are drawn in (the library's default font).
class BaseComponent {
public:
    BaseComponent() = default;
    virtual ~BaseComponent() = default;
    BaseComponent(const BaseComponent&) = delete;
    BaseComponent& operator=(const BaseComponent&) = delete;

    Color getBackground() const { return background; }
    Color getForeground() const { return foreground; }

    bool visible = true;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    Color background{255, 255, 255, 255};
    Color foreground{0, 0, 0, 255};
    LFont font;
};

// A component that can be refreshed and painted.
class LComponent : public BaseComponent {
public:
    // Forwards to the peer when one is set (nothing in the program sets one).
    virtual void refresh() {
        if (peer) {
            peer->refresh();
        }
    }
    virtual void paint(LGraphics& graphics) = 0;

    LComponent* peer = nullptr;
    MouseListener* mouseListener = nullptr;
    MouseWheelListener* mouseWheelListener = nullptr;
};

// A component holding others (not owned).
class LContainer : public LComponent {
public:
    void refresh() override;
    // Paints every child at its origin in its colours.
    void paint(LGraphics& graphics) override;
    virtual void add(LComponent* component) { children.push_back(component); }

protected:
    std::vector<LComponent*> children;
};

} // namespace llib::awt
