// Writes the pictures of the stages' head-up display and pause screen into
// the content directory given as the only argument.
#include "tools/hud/HudPictures.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const bool hud = hud::writeHudPictures(root);
    const bool pause = hud::writePausePictures(root);
    return hud && pause ? 0 : 1;
}
