// Writes the action stages' lists, maps and map pictures into the content
// root given as the only argument.

#include "tools/stages/StageContent.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    return stagegen::writeStagePictures(root) && stagegen::writeStageMaps(root) ? 0 : 1;
}
