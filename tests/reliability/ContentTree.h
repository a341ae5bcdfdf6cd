#pragma once

#include "tests/reliability/GameRoute.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace reliability {

// The generated content tree (build/content) and the settings and progress
// files a first run writes beside it.
class ContentTree {
public:
    // Reads the tree and makes the two saved files with one pristine run.
    ContentTree();

    bool available() const { return !files_.empty(); }
    // Every content file, relative to the tree, and the two saved files.
    const std::vector<std::string>& files() const { return files_; }
    const std::string& bytes(const std::string& file) const;
    // Copies everything into the working directory, the bytes of `file`
    // (if it is one of them) replaced by `replacement`.
    void lay(const std::string& file, const std::string& replacement) const;

private:
    std::filesystem::path root_;
    std::vector<std::string> files_;
    std::map<std::string, std::string> bytes_;
};

// The route that reads a file.
Route routeFor(const std::string& file);

} // namespace reliability
