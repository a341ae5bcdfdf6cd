// Writes the story scenes' sample content into the content root given as
// the only argument.

#include "tools/common/ContentRoot.h"
#include "tools/story/StoryContent.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace storygen {

// Turns the one argument into a content root and runs the picture, sound and script writers on it
// in turn. Plain PNG and sound files go through writeFile, which makes the parent directories
// first and replaces an older file. A failed step throws, so the later writers do not run and main
// returns 1; an argument that gives no root returns 2.
void writeFile(const std::filesystem::path& root, const char* name, const void* data,
               std::size_t size) {
    const std::filesystem::path path = root / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        throw std::runtime_error(std::string("cannot write ") + path.string());
    }
}

} // namespace storygen

int main(int argc, char** argv) {
    const auto root = tools::contentRoot(argc, argv, "<content directory>");
    if (!root) {
        return 2;
    }
    try {
        storygen::writePictures(*root);
        storygen::writeSounds(*root);
        storygen::writeScripts(*root);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generate_story: %s\n", e.what());
        return 1;
    }
    return 0;
}
