// Writes the sample pictures below the content directory given as the
// only argument.
#include "tools/common/ContentRoot.h"
#include "tools/common/PictureContainer.h"
#include "tools/images/LogoPicture.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    const auto root = tools::contentRoot(argc, argv);
    if (!root) {
        return 2;
    }
    if (!tools::writeContainer(*tools::makeLogoPicture(), *root / "image/logo.lsf")) {
        std::fprintf(stderr, "could not write image/logo.lsf\n");
        return 1;
    }
    return 0;
}
