#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The file rules of the original platform, on a POSIX file system:
// '\' separates like '/', and a name that does not exist as spelled is looked
// up case-insensitively, one component at a time.
namespace platform::fs {

struct Attributes {
    bool exists = false;
    bool isDirectory = false;
    bool hidden = false;
    bool readOnly = false;
    std::uint64_t size = 0;
};

// The absolute, lexically normalised form of a path, with '/' separators and
// no trailing separator (except for the root itself). Neither checks that the
// path exists nor follows links.
std::u16string fullPath(std::u16string_view path);

// The path (UTF-8) under which an existing entry can be opened: the spelled
// path when it exists, else the entry whose components match it with ASCII
// letters compared case-insensitively. A path that matches nothing comes back
// with its existing directories resolved and the rest as spelled, so that a
// new file lands beside the entries it names.
std::string resolve(std::u16string_view path);

Attributes attributes(std::u16string_view path);

// fopen on the resolved path. A directory is never opened (fopen would open
// one for reading on Linux, unlike the original platform).
std::FILE* open(std::u16string_view path, const char* mode);

// Writing and replacing files: see FileWriting.h.

// Removes a file; false when there was nothing to remove or it failed.
bool remove(std::u16string_view path);

} // namespace platform::fs
