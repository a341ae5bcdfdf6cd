#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// Writing files so that a crash, a full disk or a folder that cannot be
// written never costs the file already stored: the new version goes to a
// temporary file beside it, is flushed and synced, and then takes the old
// one's place in one rename. Every step passes a hook, through which tests
// make a step fail or end the process at it.
namespace platform::fs {

enum class WriteStep { Open, Write, Flush, Sync, Mode, Rename, SyncDirectory };

// Called before each step; answers 0 to go on, or an errno value that the
// step then fails with (ENOSPC for a full disk, EROFS or EACCES for a folder
// that cannot be written). It may also not return at all: a crash test ends
// its process there. An empty hook (the default) lets every step run.
using WriteFaultHook = std::function<int(WriteStep)>;
void setWriteFaultHook(WriteFaultHook hook);

// fopen for writing ("wb" and the like) on the resolved path, as open(): an
// existing entry that is not a regular file is refused, never written through.
std::FILE* openForWriting(std::u16string_view path, const char* mode);
// fwrite; answers how many bytes went out.
std::size_t write(std::FILE* stream, const void* data, std::size_t size);
// Flushes, syncs to the disk and closes; false when any of it failed. The
// stream is closed in every case.
[[nodiscard]] bool closeSynced(std::FILE* stream);

// Where the next version of the file `path` is written before it replaces
// the file: beside the file the path finally names (symbolic links are
// followed), so that the rename stays on one file system and a link stays a
// link.
std::u16string replacementPath(std::u16string_view path);

// Puts the written and closed `temporary` in the place of the file that
// `path` finally names, in one step: the old file's permission bits are
// carried over, the rename is made and the directory synced. False when it
// failed, or when what the path names is not a regular file (a directory, a
// FIFO, a device is never replaced); the old entry is then untouched.
[[nodiscard]] bool replace(std::u16string_view temporary, std::u16string_view path);

} // namespace platform::fs
