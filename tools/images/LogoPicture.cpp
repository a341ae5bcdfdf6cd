/*
 * Paints the sample logo pixel by pixel: the quadrant gives the ground colour, and the distance
 * from the centre may replace it.
 */
#include "tools/images/LogoPicture.h"

namespace tools {

std::unique_ptr<platform::gfx::Surface> makeLogoPicture() {
    constexpr int w = 800, h = 600;
    auto picture = std::make_unique<platform::gfx::Surface>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int quadrant = (y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0);
            std::uint32_t c = kLogoQuadrants[quadrant];
            const int dx = x - w / 2, dy = y - h / 2;
            const int d2 = dx * dx + dy * dy;
            // Squared distances avoid a root; the disc is tested first, leaving 120 up to 170 for
            // the ring.
            if (d2 < 120 * 120) {
                c = 0xFFB91C1Cu;
            } else if (d2 < 170 * 170) {
                c = 0xFFFFFFFFu;
            }
            picture->setPixel(x, y, c);
        }
    }
    return picture;
}

} // namespace tools
