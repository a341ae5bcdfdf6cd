// Writes the sample pictures below the content directory given as the
// only argument.
#include "tools/images/ContentWriter.h"
#include "tools/images/LogoPicture.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
        return 2;
    }
    tools::ContentWriter writer(argv[1]);
    if (!writer.writeScrambled("image/logo.lsf", *tools::makeLogoPicture())) {
        std::fprintf(stderr, "could not write image/logo.lsf\n");
        return 1;
    }
    return 0;
}
