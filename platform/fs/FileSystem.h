#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The file rules of the original platform, on a POSIX file system:
// '\' separates like '/', and a name that does not exist as spelled is looked
// up case-insensitively, one component at a time.
namespace platform::fs {

// Only a regular file or a directory counts as existing: a FIFO, a device or
// a socket in place of a content file is treated as absent, so that every
// caller's own handling of a missing file takes it (opening one could block
// for ever or read without end).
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

// fopen on the resolved path, for regular files only: the open never blocks
// (a FIFO without a writer, a terminal), and an entry that is not a regular
// file (a directory, a FIFO, a device, a socket) is never read, written or
// truncated; it answers null with errno set, as a file that cannot be opened.
// A mode that creates ("w", "a") creates a regular file where nothing is.
std::FILE* open(std::u16string_view path, const char* mode);

// Whether the entry the resolved path names (links followed) is a regular
// file. For paths that a library opens itself; a file this program opens goes
// through open(), which checks the entry it opened.
bool isRegularFile(std::u16string_view path);

// Writing and replacing files: see FileWriting.h.

// Removes a file; false when there was nothing to remove or it failed.
bool remove(std::u16string_view path);

} // namespace platform::fs
