/*
 * Compares how the program behaves when a file is missing with how it behaves when a FIFO,
 * directory or device stands in its place. A caller puts the entry down, runs a route through the
 * FIFO watcher, checks that the entry is still there and asks for the first difference between the
 * two results. Results are compared as text, with each run's own directory masked. The working
 * directory and the recorded boxes are shared by the whole process, so the entry must be in place
 * before the run starts.
 */
#include "tests/reliability/NonRegularEntry.h"

#include "foundation/excp/Exception.h"
#include "framework/scene/LogoScene.h"
#include "game/menu/EasyMenuScene.h"
#include "platform/text/TextCodec.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace reliability {

namespace {

// Masks the run's directory so that texts from two runs can be equal: with dir "/tmp/a",
// "/tmp/a/setting.env" becomes "<dir>/setting.env". Each occurrence is replaced, not just the
// first.
std::string below(const std::u16string& text, const std::filesystem::path& dir) {
    std::string s = platform::utf16ToUtf8(text);
    const std::string prefix = dir.string();
    for (std::size_t at; (at = s.find(prefix)) != std::string::npos;) {
        s.replace(at, prefix.size(), "<dir>");
    }
    return s;
}

// Gives one line per box in the order shown, so a changed order counts as a difference too. Boxes
// captioned `refusedSave` are dropped whatever their text.
std::string boxesOf(const RunResult& run, const std::filesystem::path& dir,
                    const std::string& refusedSave) {
    std::string out;
    for (const Box& box : run.boxes) {
        const std::string caption = platform::utf16ToUtf8(box.caption);
        if (caption != refusedSave) {
            out += caption + ": " + below(box.text, dir) + "\n";
        }
    }
    return out;
}

// The box of the exit save that finds the entry in its file's place.
std::string refusedSaveCaption(const std::string& file) {
    if (file == "setting.env") {
        return "Setting::save()";
    }
    if (file == "data/player_data.dat") {
        return "PlayerData::save()";
    }
    return {};
}

// Flattens the settings into one string so that two runs compare with a plain !=. A field not
// listed here can differ without the comparison noticing.
std::string settingsOf(const suiryo::Setting& s) {
    std::ostringstream out;
    out << "fullScreen=" << s.fullScreen << " level=" << s.level << " keys=" << s.attack << ','
        << s.jump << ',' << s.skill << ',' << s.soak << ',' << s.liberate << ',' << s.help << ','
        << s.pause << " combo=" << s.combo << " volumes=" << s.seVolume << ',' << s.voiceVolume
        << ',' << s.bgmVolume;
    return out.str();
}

// Sets an outcome only when the title is not reached or held; on success it leaves the caller's
// value alone.
void driveToTitle(testsupport::HeadlessGame& game, RunResult& result) {
    if (!game.startUp()) {
        result.outcome = RunResult::Outcome::Ended;
        return;
    }
    int atTitle = 0;
    for (result.frames = 0; result.frames < 400; ++result.frames) {
        const bool title =
            dynamic_cast<suiryo::menu::EasyMenuScene*>(game.app().getCurrentScene()) != nullptr;
        // Counts title frames in total, not in a row. The check comes before the step, so the 30th
        // sighting returns after 29 steps made on the title.
        if (title && ++atTitle >= 30) {
            return;
        }
        if (!game.step()) {
            result.outcome = RunResult::Outcome::Ended;
            return;
        }
    }
    result.outcome = RunResult::Outcome::Budget;
}

} // namespace

RunResult runSavedFilesRoute() {
    RunResult result;
    testsupport::boxes().clear();
    // The game lives only inside this block. It is destroyed, on the normal path or by unwinding,
    // before the boxes and files below are collected, so what its teardown reports or writes is
    // included.
    try {
        auto game = std::make_unique<testsupport::HeadlessGame>();
        // Taken before any scene runs, so it shows what start-up loaded. If the constructor
        // throws, it stays unset.
        result.settingsRead = settingsOf(game->app().getSetting());
        llib::dxt::SceneList& list = game->app().getSceneList();
        list.add(1, new llib::dxt::scene::LogoScene(&list));
        list.add(2, new suiryo::menu::EasyMenuScene(&list, &game->app().getSetting(),
                                                    &game->app().getPlayerData()));
        driveToTitle(*game, result);
    } catch (const llib::excp::Exception& e) {
        result.outcome = RunResult::Outcome::Fatal;
        result.fatalText = e.getMessage();
    }
    for (const auto& record : testsupport::boxes().records()) {
        result.boxes.push_back({record.caption, record.text});
    }
    testsupport::boxes().clear();
    for (const char* saved : kSavedFiles) {
        std::error_code error;
        // The type is checked first because opening a FIFO for reading would block until a writer
        // came. The error_code overload returns false for a missing path instead of throwing.
        result.filesAtEnd[saved] =
            std::filesystem::is_regular_file(saved, error) ? readFile(saved) : std::nullopt;
    }
    return result;
}

const char* nonRegularName(NonRegular kind) {
    switch (kind) {
    case NonRegular::Fifo:
        return "FIFO";
    case NonRegular::Directory:
        return "directory";
    case NonRegular::Device:
        return "device";
    }
    return "";
}

void makeNonRegular(const std::string& file, NonRegular kind) {
    // The name must be free first: mkfifo and mknod fail on an existing path. Removing a path that
    // is already absent is no error.
    std::filesystem::remove(file);
    switch (kind) {
    case NonRegular::Fifo:
        ::mkfifo(file.c_str(), 0644);
        break;
    case NonRegular::Directory:
        std::filesystem::create_directory(file);
        break;
    case NonRegular::Device:
        // A null device of the test's own where one may be made, so that a
        // fault that replaced it never replaces the machine's.
        if (::mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            // Reached when mknod is refused, as it usually is without privileges.
            std::filesystem::create_symlink("/dev/null", file);
        }
        break;
    }
}

bool stillNonRegular(const std::string& file, NonRegular kind) {
    struct stat st;
    // lstat looks at the entry itself, so the symbolic link that may stand for a device is seen as
    // a link and not as its target.
    if (::lstat(file.c_str(), &st) != 0) {
        return false;
    }
    switch (kind) {
    case NonRegular::Fifo:
        return S_ISFIFO(st.st_mode);
    case NonRegular::Directory:
        return S_ISDIR(st.st_mode);
    case NonRegular::Device:
        return S_ISCHR(st.st_mode) || S_ISLNK(st.st_mode);
    }
    return false;
}

RunResult runUnblocked(const std::function<RunResult()>& run, const std::string& fifo,
                       bool& opened) {
    // Made absolute before the thread starts, so a later change of the working directory by the
    // run cannot lead the watcher elsewhere.
    const std::string where =
        fifo.empty() ? std::string() : (std::filesystem::current_path() / fifo).string();
    // The async policy is needed: a deferred task would never report ready, and the loop below
    // would not end.
    auto result = std::async(std::launch::async, run);
    opened = false;
    while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (where.empty()) {
            continue;
        }
        // Succeeds only while a reader has the FIFO open or waits in its
        // open; closing at once hands that reader the end of the file.
        const int writer = ::open(where.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            opened = true;
            ::close(writer);
        }
    }
    // Also rethrows here an exception that left `run` on the helper thread.
    return result.get();
}

// Returns at the first difference, outcome first, so one message can hide later ones.
std::string endedDifferently(const RunResult& missing, const std::filesystem::path& missingDir,
                             const RunResult& entry, const std::filesystem::path& entryDir,
                             const std::string& file) {
    if (missing.outcome != entry.outcome) {
        return std::string("outcome ") + outcomeName(entry.outcome) + " where a missing file " +
               outcomeName(missing.outcome);
    }
    const std::string refused = refusedSaveCaption(file);
    const std::string boxesMissing = boxesOf(missing, missingDir, "");
    // Only the entry's run has the refused save's box left out; the missing run has to match
    // without it.
    const std::string boxesEntry = boxesOf(entry, entryDir, refused);
    if (boxesMissing != boxesEntry) {
        return "boxes\n" + boxesEntry + "where a missing file shows\n" + boxesMissing;
    }
    if (below(missing.fatalText, missingDir) != below(entry.fatalText, entryDir)) {
        return "fatal text " + below(entry.fatalText, entryDir);
    }
    if (missing.settingsRead != entry.settingsRead) {
        return "settings read " + entry.settingsRead.value_or("none");
    }
    for (const char* saved : kSavedFiles) {
        const auto a = missing.filesAtEnd.find(saved);
        const auto b = entry.filesAtEnd.find(saved);
        // When either run lacks the key, they agree only if both do. Otherwise the optional
        // contents are compared, so two files that were not read back count as equal.
        const bool same = a == missing.filesAtEnd.end() || b == entry.filesAtEnd.end()
                              ? a == missing.filesAtEnd.end() && b == entry.filesAtEnd.end()
                              : a->second == b->second;
        // With `file` "setting.env", a difference under that name is passed over while the other
        // saved files must still match.
        if (saved != file && !same) {
            return std::string(saved) + " saved differently";
        }
    }
    return {};
}

} // namespace reliability
