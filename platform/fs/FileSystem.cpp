#include "platform/fs/FileSystem.h"

#include "platform/text/TextCodec.h"

#include <algorithm>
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
    p = p.lexically_normal();
    std::string s = p.string();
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

} // namespace

std::u16string fullPath(std::u16string_view path) {
    return utf8ToUtf16(normalised(path).string());
}

std::string resolve(std::u16string_view path) {
    const stdfs::path full = normalised(path);
    if (entryExists(full)) {
        return full.string();
    }
    stdfs::path resolved = full.root_path();
    bool matching = true;
    for (const auto& part : full.relative_path()) {
        stdfs::path next = resolved / part;
        if (matching && !entryExists(next)) {
            matching = false;
            std::error_code ec;
            for (const auto& entry : stdfs::directory_iterator(resolved, ec)) {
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
    struct stat st;
    if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return nullptr;
    }
    return std::fopen(p.c_str(), mode);
}

bool remove(std::u16string_view path) {
    return std::remove(resolve(path).c_str()) == 0;
}

} // namespace platform::fs
