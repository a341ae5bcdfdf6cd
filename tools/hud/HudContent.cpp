// Writes the pictures of the stages' head-up display and pause screen into
// the content directory given as the only argument.
#include "tools/common/ContentRoot.h"
#include "tools/hud/HudPictures.h"

#include <cstdio>

int main(int argc, char** argv) {
    const auto root = tools::contentRoot(argc, argv);
    if (!root) {
        return 2;
    }
    const bool hud = hud::writeHudPictures(*root);
    const bool pause = hud::writePausePictures(*root);
    return hud && pause ? 0 : 1;
}
