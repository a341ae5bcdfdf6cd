// Writes the sample pictures below the content directory given as the
// only argument.
#include "tools/common/PictureContainer.h"
#include "tools/images/LogoPicture.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
        return 2;
    }
    if (!tools::writeContainer(*tools::makeLogoPicture(),
                               std::filesystem::path(argv[1]) / "image/logo.lsf")) {
        std::fprintf(stderr, "could not write image/logo.lsf\n");
        return 1;
    }
    return 0;
}
