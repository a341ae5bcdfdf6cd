#pragma once

#include "foundation/string/LString.h"

#include <cstdint>

namespace llib::io {

// A file named by its full path, with the attributes read when the object is
// made or assigned (and never again). Paths are absolute and normalised, with
// '/' separators; '\' in a given path separates as well.
class File {
public:
    // The working directory.
    File();
    explicit File(const LString& path);
    File(const File&) = default;
    File& operator=(const File&) = default;

    // Takes over the other's path (a path over 1023 units becomes empty) and
    // reads the attributes again.
    File& assign(const File& other);

    const LString& getPath() const { return path; }
    // The text after the last separator.
    LString getName() const;

    // Creates the file empty (an existing one is emptied); true when the file
    // now exists and is empty.
    [[nodiscard]] bool createNewFile();

    bool exists = false;
    bool isFile = true;
    bool hidden = false;
    bool readOnly = false;
    // The whole size in bytes: a size past 4 GiB must not read as its low
    // 32 bits, which would pass a size check it should fail.
    std::uint64_t size = 0;
    LString path;

private:
    void queryAttributes();
};

} // namespace llib::io
