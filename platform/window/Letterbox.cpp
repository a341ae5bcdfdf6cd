/*
 * Computes the centred fit in whole numbers by comparing cross products instead of dividing.
 */
#include "platform/window/Letterbox.h"

namespace platform {

FitRect letterbox(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) {
        return {};
    }
    // The products can exceed int, hence the wider type. For 640x480 in 1920x1080, 921600 >
    // 691200, so the height limits: width 1440, x 240.
    const long long sw = sourceWidth, sh = sourceHeight, tw = targetWidth, th = targetHeight;
    FitRect fit;
    if (tw * sh <= th * sw) { // the width limits
        fit.width = targetWidth;
        fit.height = static_cast<int>(tw * sh / sw);
    } else {
        fit.height = targetHeight;
        fit.width = static_cast<int>(th * sw / sh);
    }
    fit.x = (targetWidth - fit.width) / 2;
    fit.y = (targetHeight - fit.height) / 2;
    return fit;
}

} // namespace platform
