/*
 * Turns UTF-16 paths with either separator into UTF-8 paths on disk, and opens, inspects or
 * removes what they name. Each path is first made absolute and normalised as text; resolve() then
 * matches it against the real directory entries, and the other disk operations work on its result.
 * Opening checks the entry twice, by name and again through the descriptor, because the name may
 * come to mean something else in between.
 */
#include "platform/fs/FileSystem.h"

#include "platform/text/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform::fs {

namespace stdfs = std::filesystem;

namespace {

std::string toUtf8WithSlashes(std::u16string_view path) {
    std::u16string p(path);
    std::replace(p.begin(), p.end(), u'\\', u'/');
    return utf16ToUtf8(p);
}

stdfs::path normalised(std::u16string_view path) {
    std::error_code ec;
    stdfs::path p = stdfs::absolute(stdfs::path(toUtf8WithSlashes(path)), ec);
    if (ec) {
        p = stdfs::path(toUtf8WithSlashes(path));
    }
    // Works on the text alone, so ".." drops the component before it even if that is a link:
    // "/a/link/../b" becomes "/a/b".
    p = p.lexically_normal();
    std::string s = p.string();
    // Normalising keeps a final slash, so "/a/b/" still needs cutting to "/a/b"; the size test
    // leaves the root "/" whole.
    while (s.size() > 1 && s.back() == '/') {
        s.pop_back();
    }
    return stdfs::path(s);
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool entryExists(const stdfs::path& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// open(2) flags for an fopen mode; `truncate` is taken apart so that nothing
// is emptied before the entry has been checked.
int openFlags(const char* mode, bool& truncate) {
    const bool both = std::strchr(mode, '+') != nullptr;
    int flags = both ? O_RDWR : O_RDONLY;
    truncate = false;
    if (mode[0] == 'w') {
        flags = (both ? O_RDWR : O_WRONLY) | O_CREAT;
        truncate = true;
    } else if (mode[0] == 'a') {
        flags = (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    }
    if (std::strchr(mode, 'x') != nullptr && (flags & O_CREAT) != 0) {
        flags |= O_EXCL;
    }
    // O_NONBLOCK keeps the open of a FIFO from waiting for its other end, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    return flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
}

// Fails with errno set when an entry exists and is not a regular file.
bool absentOrRegular(const std::string& path) {
    struct stat st;
    // Any stat failure passes, not just a missing entry: the open that follows creates the file or
    // sets errno itself.
    if (::stat(path.c_str(), &st) != 0) {
        return true;
    }
    if (S_ISREG(st.st_mode)) {
        return true;
    }
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    return false;
}

} // namespace

std::u16string fullPath(std::u16string_view path) {
    return utf8ToUtf16(normalised(path).string());
}

std::string resolve(std::u16string_view path) {
    const stdfs::path full = normalised(path);
    if (entryExists(full)) {
        return full.string();
    }
    // Walks down from the root, swapping in the stored spelling where needed: for
    // "/data/Save/A.DAT" with "/data/save/a.dat" on disk, "Save" becomes "save", then "A.DAT" is
    // looked up inside it.
    stdfs::path resolved = full.root_path();
    bool matching = true;
    for (const auto& part : full.relative_path()) {
        stdfs::path next = resolved / part;
        // Once a component has no match, this stays false and the rest is appended as spelled,
        // without touching the disk.
        if (matching && !entryExists(next)) {
            matching = false;
            std::error_code ec;
            for (const auto& entry : stdfs::directory_iterator(resolved, ec)) {
                // The first match wins, and directory order is unspecified, so names differing
                // only in case have no fixed winner.
                if (equalsIgnoringAsciiCase(entry.path().filename().string(), part.string())) {
                    next = entry.path();
                    matching = true;
                    break;
                }
            }
        }
        resolved = next;
    }
    return resolved.string();
}

Attributes attributes(std::u16string_view path) {
    Attributes a;
    const std::string p = resolve(path);
    struct stat st;
    if (::stat(p.c_str(), &st) != 0) {
        return a;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        return a;
    }
    a.exists = true;
    a.isDirectory = S_ISDIR(st.st_mode);
    const std::string name = stdfs::path(p).filename().string();
    a.hidden = !name.empty() && name[0] == '.';
    a.readOnly = ::access(p.c_str(), W_OK) != 0;
    a.size = static_cast<std::uint64_t>(st.st_size);
    return a;
}

std::FILE* open(std::u16string_view path, const char* mode) {
    const std::string p = resolve(path);
    if (mode == nullptr || std::strchr("rwa", mode[0]) == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    // Checked before the open too, so that no device is ever opened (some
    // act on being opened); the check on the opened entry is what holds.
    if (!absentOrRegular(p)) {
        return nullptr;
    }
    bool truncate = false;
    const int fd = ::open(p.c_str(), openFlags(mode, truncate), 0666);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        ok = false;
    }
    // Reads and writes of the file block as usual; only the open must not.
    const int status = ok ? ::fcntl(fd, F_GETFL) : -1;
    ok = ok && status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
    // Emptied only after the descriptor has proved to be a regular file; fdopen itself does not
    // truncate, even for "w".
    ok = ok && (!truncate || ::ftruncate(fd, 0) == 0);
    std::FILE* stream = ok ? ::fdopen(fd, mode) : nullptr;
    if (stream == nullptr) {
        // close() may overwrite errno, so the reason for the failure is kept across it.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

bool isRegularFile(std::u16string_view path) {
    struct stat st;
    return ::stat(resolve(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool remove(std::u16string_view path) {
    return std::remove(resolve(path).c_str()) == 0;
}

} // namespace platform::fs
