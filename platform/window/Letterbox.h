#pragma once

namespace platform {

struct FitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The largest rectangle of the source's aspect ratio inside the target,
// centred: scale = min(tw / sw, th / sh), sizes truncated, the rest of the
// target left for black bars. Empty for empty sizes.
FitRect letterbox(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

} // namespace platform
