// Every file of the generated content, corrupted in many ways, run through
// the whole program along the scenes that read it. Each run ends in normal
// play, an error box or a clean fatal end; never a crash, a sanitizer
// report or a hang, and the settings and progress files change only as the
// program specifies. SUIRYO_MATRIX_SEED repeats a run's flips and sample;
// SUIRYO_MATRIX_SAMPLE=N runs N variants per file, =all every variant
// (default: a small sample per file).
#include "foundation/excp/Exception.h"
#include "foundation/io/KeyValueFile.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "platform/text/TextCodec.h"
#include "tests/reliability/ContentTree.h"
#include "tests/reliability/ContentVariants.h"
#include "tests/reliability/NonRegularEntry.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace reliability {
namespace {

std::uint32_t matrixSeed() {
    static const std::uint32_t seed = [] {
        const char* text = std::getenv("SUIRYO_MATRIX_SEED");
        return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10))
                               : std::random_device{}();
    }();
    return seed;
}

// Variants run per file of a route with `files` files; 0 means all of them.
// By default about forty runs a route (a few minutes in the sanitizer
// build), fewer for the whole prologue, whose runs are the longest.
std::size_t sampleSize(Route route, std::size_t files) {
    const char* text = std::getenv("SUIRYO_MATRIX_SAMPLE");
    if (text != nullptr) {
        return std::string(text) == "all" ? 0 : std::strtoul(text, nullptr, 10);
    }
    if (route == Route::Prologue) {
        return 2;
    }
    return std::clamp<std::size_t>(40 / std::max<std::size_t>(files, 1), 2, 8);
}

const ContentTree& tree() {
    static const ContentTree content;
    return content;
}

std::string utf8(const std::u16string& text) {
    return platform::utf16ToUtf8(text);
}

class CorruptionMatrix : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override {
        for (const char* extension : {"ltx", "lsf", "dat"}) {
            llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
        }
        if (!tree().available()) {
            GTEST_SKIP() << "content not generated";
        }
    }
};

// What a run may leave in the two saved files, given which file was
// corrupted. Empty when it is as specified.
std::string savedFilesFault(const std::string& corrupted, const RunResult& run) {
    const ContentTree& content = tree();
    for (const char* saved : kSavedFiles) {
        const auto& now = run.filesAtEnd.at(saved);
        if (saved != corrupted) {
            if (!now || *now != content.bytes(saved)) {
                return std::string(saved) + " changed";
            }
        }
    }
    return {};
}

// A corrupted settings file is read as far as it can be; a run that goes
// on saves exactly the values it read (nothing the player did not choose).
std::string settingsFault(const RunResult& run) {
    const auto& now = run.filesAtEnd.at("setting.env");
    if (run.outcome == RunResult::Outcome::Fatal || !run.settingsRead) {
        return {};
    }
    if (!now) {
        return "setting.env missing after the run";
    }
    testsupport::TempDir dir;
    std::ofstream("setting.env", std::ios::binary) << *now;
    std::filesystem::create_directories("data");
    const RunResult again = runRoute(Route::Unread);
    if (again.settingsRead != run.settingsRead) {
        return "setting.env saved " + again.settingsRead.value_or("nothing") + " after reading " +
               *run.settingsRead;
    }
    return {};
}

// The boxes a run may show for a file it cannot use: the readers' and the
// scenes' own. Any other box (a failed save, the wrong-path alert, a device
// box) is a fault.
bool expectedBox(const Box& box) {
    static const std::set<std::u16string> captions = {
        u"AdventureScene::analyzeStatement()",
        u"AdventureScene::create()",
        u"AdventureScene::update()内の例外",
        u"EasyConfigScene::create()",
        u"EasyMenuScene::create()",
        u"LogoScene::create()",
        u"OggFile.openOggFile()",
        u"SoundManager::getSE()",
        u"SoundOgg.fillupBuffer()",
        u"SoundOgg.read()",
        u"SoundOgg::play()",
        u"SoundOgg::reset()",
        u"SoundOgg::stop()",
        u"SoundWave.fillupBuffer()",
        u"SoundWave.read()",
        u"SoundWave::isPlaying()",
        u"SoundWave::play()",
        u"SoundWave::reset()",
        u"SoundWave::stop()",
        u"StreamingSound::read()",
        u"StreamingSoundOgg::play()",
        u"StreamingSoundOgg::read()",
        u"StreamingSoundWave::play()",
        u"StreamingSoundWave::read()",
        u"StreamingSoundWave::reset()",
        u"handleWaveStreamNotification()",
        u"WaveFile.open()",
        u"WaveFile.openWaveFile()",
        u"WaveFile::readWaveToBuffer()",
        u"openWaveFile().ファイルが開けません。", // a damaged script naming a sound that is not
                                                  // there
        u"rewindWaveFile()",
        u"エラー", // the WAVE reader's alerts
    };
    return captions.count(box.caption) != 0 && box.text != u"通っちゃいけないところを通ってるよ！";
}

// A corrupted progress file that the program could read is written back
// with its eight skills reset, as every exit save does.
std::string progressFault(const RunResult& run) {
    const auto& now = run.filesAtEnd.at("data/player_data.dat");
    if (run.outcome == RunResult::Outcome::Fatal) {
        return {};
    }
    if (!now) {
        return "data/player_data.dat missing after the run";
    }
    testsupport::TempDir dir;
    std::ofstream("saved.dat", std::ios::binary) << *now;
    llib::io::KeyValueFile saved;
    try {
        (void)saved.load(u"saved.dat");
    } catch (const llib::excp::Exception& e) {
        return "data/player_data.dat saved unreadable: " + utf8(e.getMessage());
    }
    for (const char16_t* skill : {u"KayaSkillN", u"KayaSkillF", u"KayaSkillU", u"KayaSkillD",
                                  u"KayaSkillJN", u"KayaSkillJF", u"KayaSkillJU", u"KayaSkillJD"}) {
        if (saved.getValue(skill) != u"false") {
            return "data/player_data.dat saved without " + utf8(skill) + " = false";
        }
    }
    return {};
}

struct Tally {
    std::map<std::string, int> outcomes;
    std::map<std::string, int> boxes;
};

void check(const std::string& file, const Variant& variant, const RunResult& run, Tally& tally) {
    const std::string where = file + " (" + variant.name + ")";
    EXPECT_NE(run.outcome, RunResult::Outcome::Budget)
        << where << ": still running after " << run.frames << " frames";
    std::string fault = savedFilesFault(file, run);
    if (fault.empty() && file == "setting.env") {
        fault = settingsFault(run);
    }
    if (fault.empty() && file == "data/player_data.dat") {
        fault = progressFault(run);
    }
    EXPECT_EQ(fault, "") << where;
    std::string outcome = outcomeName(run.outcome);
    if (run.outcome != RunResult::Outcome::Fatal && !run.boxes.empty()) {
        outcome = "error box";
    }
    ++tally.outcomes[outcome];
    for (const Box& box : run.boxes) {
        EXPECT_TRUE(expectedBox(box))
            << where << ": unexpected box " << utf8(box.caption) << ": " << utf8(box.text);
        ++tally.boxes[utf8(box.caption) + " | " + utf8(box.text).substr(0, 120)];
    }
    if (run.outcome == RunResult::Outcome::Fatal) {
        ++tally.boxes["(fatal) 致命的なエラーが発生しました。 | " + utf8(run.fatalText)];
    }
}

TEST_P(CorruptionMatrix, EveryVariantEndsCleanly) {
    const Route route = GetParam();
    std::mt19937 random(matrixSeed() ^ static_cast<std::uint32_t>(route));
    std::printf("corruption matrix seed %u (SUIRYO_MATRIX_SEED=%u repeats it)\n", matrixSeed(),
                matrixSeed());
    std::vector<std::string> files;
    for (const std::string& file : tree().files()) {
        if (routeFor(file) == route) {
            files.push_back(file);
        }
    }
    Tally total;
    for (const std::string& file : files) {
        std::vector<Variant> variants = variantsOf(file, tree().bytes(file), 20, random);
        const std::size_t all = variants.size();
        if (const std::size_t n = sampleSize(route, files.size()); n != 0 && n < variants.size()) {
            std::shuffle(variants.begin(), variants.end(), random);
            variants.resize(n);
        }
        Tally tally;
        for (const Variant& variant : variants) {
            testsupport::TempDir dir;
            tree().lay(file, variant.bytes);
            check(file, variant, runRoute(route), tally);
        }
        std::printf("%s: %zu of %zu variants:", file.c_str(), variants.size(), all);
        for (const auto& [outcome, count] : tally.outcomes) {
            std::printf(" %d %s;", count, outcome.c_str());
            total.outcomes[outcome] += count;
        }
        std::printf("\n");
        for (const auto& [box, count] : tally.boxes) {
            total.boxes[box] += count;
        }
    }
    for (const auto& [box, count] : total.boxes) {
        std::printf("  %4d x %s\n", count, box.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, CorruptionMatrix,
                         ::testing::Values(Route::Logo, Route::Title, Route::TitleStart,
                                           Route::Config, Route::Prologue, Route::StoryStart,
                                           Route::Epilogue, Route::Settings),
                         [](const auto& info) {
                             std::string name = routeName(info.param);
                             std::replace(name.begin(), name.end(), '+', '_');
                             return name;
                         });

// The pristine content plays every route, and a run that changes nothing
// writes the settings and progress files back byte for byte.
TEST_F(CorruptionMatrix, PristineContentPlaysEveryRouteAndKeepsTheSavedFiles) {
    for (const std::string& file : tree().files()) {
        if (routeFor(file) == Route::Unread) {
            std::printf("not read by any scene yet (a stage's): %s\n", file.c_str());
        }
    }
    for (const Route route :
         {Route::Logo, Route::Title, Route::TitleStart, Route::Config, Route::Prologue,
          Route::StoryStart, Route::Epilogue, Route::Settings}) {
        testsupport::TempDir dir;
        tree().lay("", "");
        const RunResult run = runRoute(route);
        EXPECT_EQ(run.outcome, RunResult::Outcome::Completed)
            << routeName(route) << ": " << outcomeName(run.outcome) << " " << utf8(run.fatalText);
        EXPECT_TRUE(run.boxes.empty()) << routeName(route) << ": " << utf8(run.boxes[0].text);
        EXPECT_EQ(savedFilesFault("", run), "") << routeName(route);
    }
}

// One file of each kind that a route reads (the route and the extension),
// replaced by a FIFO, a directory and a device: every run ends exactly as
// the run with the file missing does, the program never opens the entry
// (so never blocks in it), and the entry is left as it was.
TEST_F(CorruptionMatrix, ANonRegularFileEndsAsAMissingOne) {
    std::set<std::pair<Route, std::string>> kinds;
    for (const std::string& file : tree().files()) {
        const Route route = routeFor(file);
        const std::string extension = std::filesystem::path(file).extension().string();
        if (route == Route::Unread || !kinds.insert({route, extension}).second) {
            continue;
        }
        const bool saved = file == kSavedFiles[0] || file == kSavedFiles[1];
        RunResult missing;
        std::filesystem::path missingDir;
        {
            testsupport::TempDir dir;
            tree().lay("", "");
            std::filesystem::remove(file);
            missing = saved ? runSavedFilesRoute() : runRoute(route);
            missingDir = dir.path();
        }
        std::printf("%s (%s): missing ends %s with %zu boxes\n", file.c_str(), routeName(route),
                    outcomeName(missing.outcome), missing.boxes.size());
        for (const NonRegular kind :
             {NonRegular::Fifo, NonRegular::Directory, NonRegular::Device}) {
            const std::string where = file + " as a " + nonRegularName(kind);
            testsupport::TempDir dir;
            tree().lay("", "");
            makeNonRegular(file, kind);
            bool opened = false;
            const RunResult run = runUnblocked(
                [route, saved] { return saved ? runSavedFilesRoute() : runRoute(route); },
                kind == NonRegular::Fifo ? file : "", opened);
            EXPECT_FALSE(opened) << where << ": the program opened it";
            EXPECT_TRUE(stillNonRegular(file, kind)) << where << ": replaced or removed";
            EXPECT_EQ(endedDifferently(missing, missingDir, run, dir.path(), file), "") << where;
        }
    }
}

} // namespace
} // namespace reliability
