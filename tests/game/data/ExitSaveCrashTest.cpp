// The exit save of a real run against crashes and unwritable disks: the run
// is killed (SIGKILL, in a child process) before each step of writing its
// two files, and each step is made to fail as a full disk or a read-only
// folder fails it. Neither file may ever be left empty, torn or missing.
#include "foundation/excp/Exception.h"
#include "platform/fs/FileWriting.h"
#include "tests/framework/scene/RecordingScene.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::fs::WriteStep;
namespace stdfs = std::filesystem;

constexpr const char* kSettings = "setting.env";
constexpr const char* kProgress = "data/player_data.dat";

class ExitSaveCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::boxes().clear();
        // The player's files as an earlier run left them: another volume,
        // a key of a newer version, a skill a cheat unlocked.
        std::string settings =
            record(u"[KEYattack] = 32") + record(u"[VOLUMEbgm] = 40") + record(u"[ZZnewer] = 1");
        dir.write(kSettings, settings);
        dir.write(kProgress, record(u"[KayaSkillN] = true") + record(u"[Other] = x"));
        oldSettings = dir.read(kSettings);
        oldProgress = dir.read(kProgress);
    }
    void TearDown() override {
        platform::fs::setWriteFaultHook(nullptr);
        testsupport::boxes().clear();
    }

    static std::string record(const std::u16string& text) {
        std::string out;
        const auto n = static_cast<std::uint32_t>(text.size());
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<char>(n >> shift));
        }
        for (const char16_t c : text) {
            out.push_back(static_cast<char>(c & 0xFF));
            out.push_back(static_cast<char>(c >> 8));
        }
        return out;
    }
    void restoreOld() const {
        dir.write(kSettings, oldSettings);
        dir.write(kProgress, oldProgress);
    }

    // A whole run that ends at once: start-up, a changed volume, teardown.
    // Answers how many write steps the exit save took.
    int exitSave(int killBefore) {
        int steps = 0;
        platform::fs::setWriteFaultHook([&steps, killBefore](WriteStep) {
            if (steps++ == killBefore) {
                ::kill(::getpid(), SIGKILL);
            }
            return 0;
        });
        {
            testsupport::HeadlessGame g;
            auto& list = g.app().getSceneList();
            list.add(1, new testscene::RecordingScene(&list, "a", log));
            if (g.startUp()) {
                g.app().getSetting().bgmVolume = 95;
                g.app().tearDown();
            }
        }
        platform::fs::setWriteFaultHook(nullptr);
        return steps;
    }

    testsupport::TempDir dir;
    std::vector<std::string> log;
    std::string oldSettings;
    std::string oldProgress;
};

TEST_F(ExitSaveCrashTest, AKillAtAnyStepLeavesEachFileOldOrNewAndWhole) {
    const int steps = exitSave(-1);
    const std::string newSettings = dir.read(kSettings);
    const std::string newProgress = dir.read(kProgress);
    ASSERT_NE(newSettings, oldSettings);
    ASSERT_NE(newProgress, oldProgress);
    ASSERT_GT(steps, 40); // both files, every record a step of its own
    RecordProperty("kill_points", steps);

    int settingsNew = 0;
    int progressNew = 0;
    for (int kill = 0; kill <= steps; ++kill) {
        SCOPED_TRACE(kill);
        restoreOld();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            (void)exitSave(kill);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (kill < steps) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string settings = dir.read(kSettings);
        const std::string progress = dir.read(kProgress);
        EXPECT_TRUE(settings == oldSettings || settings == newSettings);
        EXPECT_TRUE(progress == oldProgress || progress == newProgress);
        settingsNew += settings == newSettings;
        progressNew += progress == newProgress;
    }
    // The kills reached past each file's rename as well as before it.
    EXPECT_GT(settingsNew, 0);
    EXPECT_GT(progressNew, settingsNew);
    EXPECT_LT(settingsNew, steps);

    // What a killed save leaves behind does not hinder the next one.
    restoreOld();
    EXPECT_EQ(exitSave(-1), steps);
    EXPECT_EQ(dir.read(kSettings), newSettings);
    EXPECT_EQ(dir.read(kProgress), newProgress);
}

TEST_F(ExitSaveCrashTest, AFullDiskOrAReadOnlyFolderAtExitShowsTheBoxesAndKeepsBothFiles) {
    const std::u16string ioText = llib::excp::IOException().getMessage();
    const std::u16string missingText = llib::excp::FileNotFoundException().getMessage();
    struct Case {
        const char* what;
        WriteStep step;
        int error;
        // The box texts: the exception's message, which for a file that
        // cannot be opened names the file after the default sentence.
        std::u16string start;
        std::u16string settingsEnd;
        std::u16string progressEnd;
    } cases[] = {
        {"full disk on a write", WriteStep::Write, ENOSPC, ioText, u"", u""},
        {"full disk on the flush", WriteStep::Flush, ENOSPC, ioText, u"", u""},
        {"full disk on the sync", WriteStep::Sync, ENOSPC, ioText, u"", u""},
        {"read-only folder", WriteStep::Open, EROFS, missingText, u"/setting.env",
         u"/data/player_data.dat"},
        {"read-only folder at the rename", WriteStep::Rename, EROFS, ioText, u"", u""},
    };
    auto endsWith = [](const std::u16string& text, const std::u16string& end) {
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restoreOld();
        testsupport::boxes().clear();
        {
            testsupport::HeadlessGame g;
            auto& list = g.app().getSceneList();
            list.add(1, new testscene::RecordingScene(&list, "a", log));
            ASSERT_TRUE(g.startUp());
            g.app().getSetting().bgmVolume = 95;
            platform::fs::setWriteFaultHook(
                [&c](WriteStep s) { return s == c.step ? c.error : 0; });
            g.app().tearDown();
        }
        platform::fs::setWriteFaultHook(nullptr);
        const auto records = testsupport::boxes().records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].caption, u"PlayerData::save()");
        EXPECT_EQ(records[0].text.substr(0, c.start.size()), c.start);
        EXPECT_TRUE(endsWith(records[0].text, c.progressEnd));
        EXPECT_EQ(records[1].caption, u"Setting::save()");
        EXPECT_EQ(records[1].text.substr(0, c.start.size()), c.start);
        EXPECT_TRUE(endsWith(records[1].text, c.settingsEnd));
        EXPECT_EQ(records[1].kind, platform::BoxKind::Error);
        EXPECT_EQ(dir.read(kSettings), oldSettings);
        EXPECT_EQ(dir.read(kProgress), oldProgress);
        EXPECT_FALSE(stdfs::exists("setting.env.tmp"));
        EXPECT_FALSE(stdfs::exists("data/player_data.dat.tmp"));
    }
}

TEST_F(ExitSaveCrashTest, ARealReadOnlyFolderKeepsTheFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders; the injected case covers it";
    }
    stdfs::permissions("data", stdfs::perms::owner_read | stdfs::perms::owner_exec);
    {
        testsupport::HeadlessGame g;
        auto& list = g.app().getSceneList();
        list.add(1, new testscene::RecordingScene(&list, "a", log));
        ASSERT_TRUE(g.startUp());
        g.app().tearDown();
    }
    stdfs::permissions("data", stdfs::perms::owner_all);
    ASSERT_GE(testsupport::boxes().count(), 1u);
    EXPECT_EQ(testsupport::boxes().records()[0].caption, u"PlayerData::save()");
    EXPECT_EQ(dir.read(kProgress), oldProgress);
}

} // namespace
