// The stages' content corrupted: each stage list, map and the actor, HUD
// and sound files only the stages read, run through the whole program from
// the stage scene's start until its first map is being played. Each run ends
// in play, an error box or a clean fatal end; never a crash, a sanitizer
// report or a hang. SUIRYO_MATRIX_SEED repeats a run's flips and sample;
// SUIRYO_MATRIX_SAMPLE=N runs N variants per file, =all every variant.
#include "foundation/excp/Exception.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/input/ButtonData.h"
#include "game/action/scene/ActionSceneTokoyo1.h"
#include "game/action/scene/ActionSceneTokoyo2.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/text/TextCodec.h"
#include "platform/time/Clock.h"
#include "tests/reliability/ContentTree.h"
#include "tests/reliability/ContentVariants.h"
#include "tests/reliability/NonRegularEntry.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace reliability {
namespace {

using suiryo::action::ActionScene;

std::uint32_t stageSeed() {
    static const std::uint32_t seed = [] {
        const char* text = std::getenv("SUIRYO_MATRIX_SEED");
        return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10))
                               : std::random_device{}();
    }();
    return seed;
}

// Variants per file: two by default, which keeps the whole matrix to a few
// minutes in the sanitizer build; 0 means all of them.
std::size_t stageSample() {
    const char* text = std::getenv("SUIRYO_MATRIX_SAMPLE");
    if (text != nullptr) {
        return std::string(text) == "all" ? 0 : std::strtoul(text, nullptr, 10);
    }
    return 2;
}

const ContentTree& stageTree() {
    static const ContentTree content;
    return content;
}

// The stage scene (6 or 7) that reads a file only the stages read; 0 when
// either does (actor, HUD and sound files), for the caller to choose.
int stageOf(const std::string& file) {
    if (file.find("tokoyo_stage1") != std::string::npos ||
        file.find("tokoyo1_") != std::string::npos) {
        return 6;
    }
    if (file.find("tokoyo_stage2") != std::string::npos ||
        file.find("tokoyo2_") != std::string::npos) {
        return 7;
    }
    return 0;
}

// Frames of play on the first map that count as having reached it, and the
// budget for getting there (the fade-in takes well under a hundred).
constexpr int kPlayedFrames = 30;
constexpr int kBudget = 400;

void addStage(suiryo::Application& app, int id) {
    llib::dxt::SceneList& list = app.getSceneList();
    if (id == 6) {
        list.add(6, new suiryo::action::ActionSceneTokoyo1(
                        &list, &app.getSetting(), &app.getPlayerData(), u"data/tokoyo_stage1.dat"));
    } else {
        list.add(7, new suiryo::action::ActionSceneTokoyo2(
                        &list, &app.getSetting(), &app.getPlayerData(), u"data/tokoyo_stage2.dat"));
    }
}

void clearGlobals() {
    if (llib::dxt::event::ButtonData::exists()) {
        llib::dxt::event::ButtonData::getInstance().deleteInstance();
    }
    platform::audio::setAudioBackend(nullptr);
    platform::setClock(nullptr);
}

// Plays from the stage's start until its first map has been played for a
// while, the program ends itself, or the budget runs out.
RunResult drive(testsupport::HeadlessGame& game, RunResult& result) {
    if (!game.startUp()) {
        result.outcome = RunResult::Outcome::Ended;
        return result;
    }
    int played = 0;
    for (result.frames = 0; result.frames < kBudget; ++result.frames) {
        const auto* stage = dynamic_cast<ActionScene*>(game.app().getCurrentScene());
        if (stage == nullptr && result.frames > 0) {
            result.outcome = RunResult::Outcome::Ended; // the stage gave up
            return result;
        }
        // Faded in and playing; a list that lost its first map may start in
        // the clearing map, whose play is the ending.
        const bool playing = stage != nullptr && (stage->flags & ActionScene::PLAYING) != 0 &&
                             (stage->flags & ActionScene::FADING_IN) == 0;
        if (playing && ++played >= kPlayedFrames) {
            result.outcome = RunResult::Outcome::Completed;
            return result;
        }
        if (!game.step()) {
            result.outcome = RunResult::Outcome::Ended;
            return result;
        }
    }
    result.outcome = RunResult::Outcome::Budget;
    if (const auto* stage = dynamic_cast<ActionScene*>(game.app().getCurrentScene())) {
        result.fatalText = platform::utf8ToUtf16("scene flags " + std::to_string(stage->flags));
    }
    return result;
}

RunResult runStage(int id) {
    RunResult result;
    testsupport::boxes().clear();
    std::unique_ptr<testsupport::HeadlessGame> game;
    try {
        game = std::make_unique<testsupport::HeadlessGame>();
        addStage(game->app(), id);
        drive(*game, result);
    } catch (const llib::excp::Exception& e) {
        result.outcome = RunResult::Outcome::Fatal;
        result.fatalText = e.getMessage();
    }
    if (!game) {
        clearGlobals();
    }
    game.reset();
    for (const auto& record : testsupport::boxes().records()) {
        result.boxes.push_back({record.caption, record.text});
    }
    testsupport::boxes().clear();
    return result;
}

std::string utf8(const std::u16string& text) {
    return platform::utf16ToUtf8(text);
}

class StageMatrix : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* extension : {"ltx", "lsf", "dat"}) {
            llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
        }
        if (!stageTree().available()) {
            GTEST_SKIP() << "content not generated";
        }
    }
};

// The files no other route reads: the stages' own.
std::vector<std::string> stageFiles() {
    std::vector<std::string> files;
    for (const std::string& file : stageTree().files()) {
        if (routeFor(file) == Route::Unread) {
            files.push_back(file);
        }
    }
    return files;
}

TEST_F(StageMatrix, PristineContentReachesBothStagesFirstMaps) {
    for (const int id : {6, 7}) {
        testsupport::TempDir dir;
        stageTree().lay("", "");
        const RunResult run = runStage(id);
        EXPECT_EQ(run.outcome, RunResult::Outcome::Completed)
            << "stage " << id << ": " << outcomeName(run.outcome) << " after " << run.frames
            << " frames " << utf8(run.fatalText);
        for (const Box& box : run.boxes) {
            ADD_FAILURE() << "stage " << id << ": box " << utf8(box.caption) << ": "
                          << utf8(box.text);
        }
    }
}

// The files are dealt out between a few shards, so that the runs spread
// over the processors as separate tests: under the sanitizers one shard of
// them all takes many minutes.
constexpr int kStageShards = 4;

class StageMatrixShard : public StageMatrix, public ::testing::WithParamInterface<int> {};

TEST_P(StageMatrixShard, EveryVariantEndsCleanly) {
    const int shard = GetParam();
    std::mt19937 random(stageSeed() ^ static_cast<std::uint32_t>(shard));
    std::printf("stage matrix seed %u, shard %d (SUIRYO_MATRIX_SEED=%u repeats it)\n",
                stageSeed(), shard, stageSeed());
    std::map<std::string, int> outcomes;
    std::map<std::string, int> boxes;
    const std::vector<std::string> files = stageFiles();
    for (std::size_t i = static_cast<std::size_t>(shard); i < files.size(); i += kStageShards) {
        const std::string& file = files[i];
        std::vector<Variant> variants = variantsOf(file, stageTree().bytes(file), 20, random);
        const std::size_t all = variants.size();
        if (const std::size_t n = stageSample(); n != 0 && n < variants.size()) {
            std::shuffle(variants.begin(), variants.end(), random);
            variants.resize(n);
        }
        for (const Variant& variant : variants) {
            const int id = stageOf(file) != 0 ? stageOf(file) : 6 + static_cast<int>(random() % 2);
            testsupport::TempDir dir;
            stageTree().lay(file, variant.bytes);
            const RunResult run = runStage(id);
            const std::string where =
                file + " (" + variant.name + ", stage " + std::to_string(id) + ")";
            EXPECT_NE(run.outcome, RunResult::Outcome::Budget)
                << where << ": still short of the first map after " << run.frames << " frames, "
                << utf8(run.fatalText);
            std::string outcome = outcomeName(run.outcome);
            if (run.outcome != RunResult::Outcome::Fatal && !run.boxes.empty()) {
                outcome = "error box";
            }
            ++outcomes[outcome];
            for (const Box& box : run.boxes) {
                EXPECT_NE(box.text, u"通っちゃいけないところを通ってるよ！") << where;
                ++boxes[utf8(box.caption) + " | " + utf8(box.text).substr(0, 120)];
            }
            if (run.outcome == RunResult::Outcome::Fatal) {
                ++boxes["(fatal) " + utf8(run.fatalText).substr(0, 160)];
            }
        }
        std::printf("%s: %zu of %zu variants\n", file.c_str(), variants.size(), all);
    }
    for (const auto& [outcome, count] : outcomes) {
        std::printf("  %4d %s\n", count, outcome.c_str());
    }
    for (const auto& [box, count] : boxes) {
        std::printf("  %4d x %s\n", count, box.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, StageMatrixShard, ::testing::Range(0, kStageShards));

// One file of each kind that only the stages read (stage, folder and
// extension: stage lists, maps of both forms, pictures, sounds), replaced by
// a FIFO, a directory and a device: each run ends exactly as the run with
// the file missing does, the program never opens the entry, and the entry
// is left as it was. A stage list entry naming one is skipped, as a missing
// map is.
TEST_F(StageMatrix, ANonRegularFileEndsAsAMissingOne) {
    // A stage's own files first: they stand for their kind before a file
    // that neither stage names.
    std::vector<std::string> files = stageFiles();
    std::stable_partition(files.begin(), files.end(),
                          [](const std::string& file) { return stageOf(file) != 0; });
    std::set<std::string> kinds;
    for (const std::string& file : files) {
        const std::filesystem::path path(file);
        const int id = stageOf(file) != 0 ? stageOf(file) : 6;
        const std::string kind =
            std::to_string(id) + path.parent_path().string() + path.extension().string();
        if (!kinds.insert(kind).second) {
            continue;
        }
        RunResult missing;
        std::filesystem::path missingDir;
        {
            testsupport::TempDir dir;
            stageTree().lay("", "");
            std::filesystem::remove(file);
            missing = runStage(id);
            missingDir = dir.path();
        }
        std::printf("%s (stage %d): missing ends %s with %zu boxes\n", file.c_str(), id,
                    outcomeName(missing.outcome), missing.boxes.size());
        for (const NonRegular entry :
             {NonRegular::Fifo, NonRegular::Directory, NonRegular::Device}) {
            const std::string where = file + " as a " + nonRegularName(entry);
            testsupport::TempDir dir;
            stageTree().lay("", "");
            makeNonRegular(file, entry);
            bool opened = false;
            const RunResult run = runUnblocked([id] { return runStage(id); },
                                               entry == NonRegular::Fifo ? file : "", opened);
            EXPECT_FALSE(opened) << where << ": the program opened it";
            EXPECT_TRUE(stillNonRegular(file, entry)) << where << ": replaced or removed";
            EXPECT_EQ(endedDifferently(missing, missingDir, run, dir.path(), file), "") << where;
        }
    }
}

} // namespace
} // namespace reliability
