/*
 * Small shape helpers that set pixels one at a time through put, plus a forwarder to the shared
 * picture writer.
 */
#include "tools/actors/KayaCanvas.h"

#include "tools/common/PictureContainer.h"

#include <cstdio>

namespace kaya_content {

// Both ends of each radius are included, so the width is 2 * rx + 1. A zero radius paints nothing,
// as 0 / 0.0 never passes the test.
void fillEllipse(Surface& s, int cx, int cy, int rx, int ry, std::uint32_t argb) {
    for (int y = cy - ry; y <= cy + ry; ++y) {
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const double dx = (x - cx) / static_cast<double>(rx);
            const double dy = (y - cy) / static_cast<double>(ry);
            if (dx * dx + dy * dy <= 1.0) {
                put(s, x, y, argb);
            }
        }
    }
}

// Right and bottom are inclusive.
void frameRect(Surface& s, int left, int top, int right, int bottom, std::uint32_t argb) {
    for (int x = left; x <= right; ++x) {
        put(s, x, top, argb);
        put(s, x, bottom, argb);
    }
    for (int y = top; y <= bottom; ++y) {
        put(s, left, y, argb);
        put(s, right, y, argb);
    }
}

bool write(const Surface& picture, const std::filesystem::path& root, const char* name) {
    return tools::writePicture(picture, root, name);
}

} // namespace kaya_content
