#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

// A fresh directory that is also the working directory while the object
// lives; both are restored and the directory removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    // A file of `size` bytes that begins with `head` and holds nothing else
    // on disk (the rest is a hole); false when the file system cannot make
    // one that large, so that a test can skip.
    [[nodiscard]] bool writeSparse(const std::string& name, std::uint64_t size,
                                   const std::string& head = {}) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace testsupport
