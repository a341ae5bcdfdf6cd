#include "platform/fs/FileWriting.h"

#include "platform/fs/FileSystem.h"
#include "platform/text/TextCodec.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace stdfs = std::filesystem;

namespace {

WriteFaultHook& hook() {
    static WriteFaultHook installed;
    return installed;
}

// False (with errno set) when the hook fails the step.
bool proceed(WriteStep step) {
    if (!hook()) {
        return true;
    }
    const int error = hook()(step);
    if (error != 0) {
        errno = error;
        return false;
    }
    return true;
}

// The file a path finally names: each symbolic link is followed (a chain
// too, and a link whose target does not exist yet), up to a bound that
// stops a loop of links.
stdfs::path finalTarget(std::u16string_view path) {
    stdfs::path p(resolve(path));
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!stdfs::is_symlink(p, ec)) {
            break;
        }
        const stdfs::path next = stdfs::read_symlink(p, ec);
        if (ec) {
            break;
        }
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.lexically_normal();
}

void syncDirectory(const stdfs::path& directory) {
    if (!proceed(WriteStep::SyncDirectory)) {
        return;
    }
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The rename has been made already; a file system that cannot sync
        // a directory leaves it to the kernel's own write-back.
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void setWriteFaultHook(WriteFaultHook h) {
    hook() = std::move(h);
}

std::FILE* openForWriting(std::u16string_view path, const char* mode) {
    if (!proceed(WriteStep::Open)) {
        return nullptr;
    }
    return open(path, mode);
}

std::size_t write(std::FILE* stream, const void* data, std::size_t size) {
    if (!stream || !proceed(WriteStep::Write)) {
        return 0;
    }
    return std::fwrite(data, 1, size, stream);
}

bool closeSynced(std::FILE* stream) {
    if (!stream) {
        return false;
    }
    bool ok = proceed(WriteStep::Flush) && std::fflush(stream) == 0;
    ok = ok && proceed(WriteStep::Sync) && ::fsync(::fileno(stream)) == 0;
    return std::fclose(stream) == 0 && ok;
}

std::u16string replacementPath(std::u16string_view path) {
    return utf8ToUtf16(finalTarget(path).string() + ".tmp");
}

bool replace(std::u16string_view temporary, std::u16string_view path) {
    const stdfs::path target = finalTarget(path);
    const std::string from = resolve(temporary);
    struct stat old;
    if (::stat(target.c_str(), &old) == 0) {
        // A directory, FIFO or device there is not this program's file:
        // it is neither written through nor replaced.
        if (!S_ISREG(old.st_mode)) {
            errno = S_ISDIR(old.st_mode) ? EISDIR : EEXIST;
            return false;
        }
        if (!proceed(WriteStep::Mode) || ::chmod(from.c_str(), old.st_mode & 07777) != 0) {
            return false;
        }
    }
    if (!proceed(WriteStep::Rename) || std::rename(from.c_str(), target.c_str()) != 0) {
        return false;
    }
    syncDirectory(target.parent_path().empty() ? stdfs::path(".") : target.parent_path());
    return true;
}

} // namespace platform::fs
