#pragma once

#include "tests/reliability/GameRoute.h"

#include <filesystem>
#include <functional>
#include <string>

namespace reliability {

// An entry that is not a regular file, in place of a content file.
enum class NonRegular { Fifo, Directory, Device };

const char* nonRegularName(NonRegular kind);

// Replaces `file` (relative to the working directory) by such an entry. A
// device is a null device of its own where the test may make one, else a
// symbolic link to /dev/null (a path to a device looks the same to the
// program); either reads empty, so the harness can read the saved files
// back at the end of a run.
void makeNonRegular(const std::string& file, NonRegular kind);

// Whether `file` is still the entry that makeNonRegular made.
bool stillNonRegular(const std::string& file, NonRegular kind);

// Runs `run` on a helper thread while watching the FIFO `fifo` (in the
// working directory; empty for none): whoever opens it for reading is let
// go at once with an empty read, so that a run never hangs in it, and
// `opened` tells that it happened. (The harness's own read of the saved
// files at the end of a run opens them too.)
RunResult runUnblocked(const std::function<RunResult()>& run, const std::string& fifo,
                       bool& opened);

// Start-up with the settings and progress files, the logo and the title
// menu, then the exit save: the Settings route for saved files that may be
// no regular file. The saved files are read back only when they are regular.
RunResult runSavedFilesRoute();

// How the run with the entry ended differently from the run with the file
// missing (outcome, boxes, fatal text, the settings read, the saved files);
// empty when the same. Paths inside texts are compared below each run's
// working directory. A saved file that is the entry is left out: where a
// missing one is written, the entry stays and the save is refused.
std::string endedDifferently(const RunResult& missing, const std::filesystem::path& missingDir,
                             const RunResult& entry, const std::filesystem::path& entryDir,
                             const std::string& file);

} // namespace reliability
