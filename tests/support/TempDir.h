#pragma once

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

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace testsupport
