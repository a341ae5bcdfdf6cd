// Writes the action stages' lists, maps and map pictures into the content
// root given as the only argument.

#include "tools/common/ContentRoot.h"
#include "tools/stages/StageContent.h"

#include <cstdio>

int main(int argc, char** argv) {
    const auto root = tools::contentRoot(argc, argv, "<content directory>");
    if (!root) {
        return 2;
    }
    return stagegen::writeStagePictures(*root) && stagegen::writeStageMaps(*root) ? 0 : 1;
}
