/*
 * Passes refresh and paint on to a container's children in the order they were added, skipping
 * null entries. The children share one painting context, which is set to a child's position and
 * colours just before it paints.
 */
#include "framework/window/LComponent.h"

namespace llib::awt {

void LContainer::refresh() {
    for (LComponent* child : children) {
        if (child) {
            child->refresh();
        }
    }
}

void LContainer::paint(LGraphics& graphics) {
    graphics.resetColor();
    graphics.setOrigin(0, 0);
    for (LComponent* child : children) {
        if (!child) {
            continue;
        }
        graphics.setOrigin(child->x, child->y);
        const Color b = child->getBackground();
        graphics.setColor(b.red, b.green, b.blue, b.alpha);
        const Color f = child->getForeground();
        graphics.setColor(f.red, f.green, f.blue, f.alpha);
        child->paint(graphics);
    }
}

} // namespace llib::awt
