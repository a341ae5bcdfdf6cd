// The generated prologue and epilogue play to their end over the real
// pictures, with recorded sounds and fixed glyphs.

#include "adventure/scene/AdventureScene.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/input/InputInterface.h"
#include "platform/time/Clock.h"
#include "tests/adventure/support/AdvTestSupport.h"
#include "tests/support/Headless.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace lae::adv;

// Plays each script from create to exit with one scene per script. Without the generated content
// the test is skipped and does not fail.
TEST(GeneratedStoryTest, BothScriptsPlayWithoutAnErrorBox) {
    const std::filesystem::path content(SUIRYO_CONTENT_DIR);
    if (!std::filesystem::exists(content / "script/prolog_tokoyo.dat")) {
        GTEST_SKIP() << "content not generated";
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    // The scripts are opened by relative paths, so the content directory must be the current one
    // while they play. The old directory is put back at the end for the tests that follow.
    std::filesystem::current_path(content);
    platform::FakeClock clock;
    platform::setClock(&clock);
    anz::StatementAnalyzer::traceSink() = nullptr;
    // Registered before any scene is created, because the generated files with these extensions
    // are all read with the same number.
    for (const char* ext : {"dat", "ltx", "lsf"}) {
        llib::security::PasswordStore::put(ext, llib::security::kContentScrambleValue);
    }
    for (const char16_t* script : {u"script/prolog_tokoyo.dat", u"script/epilogue_tokoyo.dat"}) {
        // Cleared for each script, so that an error box is counted against the script that raised
        // it.
        testsupport::boxes().clear();
        // Declared before the scene, and so destroyed after it, because the scene is handed their
        // addresses.
        advtest::FakeGlyphSource glyphs;
        advtest::FakeSoundSource sounds;
        AdventureScene scene(nullptr, script);
        scene.setGlyphSource(&glyphs);
        scene.setSoundSource(&sounds);
        // The same order as when the scene list enters a scene: release, init, then create, which
        // fills the queue read below.
        scene.release();
        scene.init();
        ASSERT_TRUE(scene.create(nullptr, advtest::device()));
        // Taken before the first update, since playing removes statements from the queue.
        const std::size_t statements = scene.statementQueue.size();
        int frames = 0;
        // The advance button pressed every other frame hurries every text.
        struct Input final : llib::dxt::event::InputInterface {
            void configure(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t) override {}
            bool setup(platform::InputSystem*, platform::WindowHandle) override { return true; }
            // Gives 16 on the first poll, 0 on the second, 16 on the third, so every press is
            // followed by a release.
            std::int32_t poll() override { return (++n % 2) != 0 ? 16 : 0; }
            std::int32_t getState(std::int32_t) override { return 0x1000; }
            void update() override {}
            int n = 0;
        } input;
        // The limit ends a story that gets stuck; exitCode is then still 0 and the check below
        // fails.
        while (scene.exitCode == 0 && frames < 5000) {
            scene.update(&input);
            ++frames;
        }
        EXPECT_EQ(scene.exitCode, 2);
        // A script that lost nearly all its lines could still reach its exit without a box, so a
        // minimum size is asked for as well.
        EXPECT_GT(statements, 4u);
        // The first record is read only if there is one. Each UTF-16 unit is cut down to one char,
        // so just the ASCII part of the message, such as a path, stays legible.
        EXPECT_EQ(testsupport::boxes().count(), 0u)
            << (testsupport::boxes().count()
                    ? std::string(testsupport::boxes().records()[0].text.begin(),
                                  testsupport::boxes().records()[0].text.end())
                    : "");
        advtest::Graphics graphics;
        // Draws once after the exit, when the story has nothing left to run, and before release
        // gives up what create made.
        scene.draw(&graphics);
        scene.release();
    }
    platform::setClock(nullptr);
    std::filesystem::current_path(previous);
}

namespace {

// The statements a generated script queues, read by the scene's own
// pre-pass.
std::vector<std::u16string> queuedStatements(const char16_t* script) {
    // Both sources must outlive the scene that uses them, so they come first.
    advtest::FakeGlyphSource glyphs;
    advtest::FakeSoundSource sounds;
    AdventureScene scene(nullptr, script);
    scene.setGlyphSource(&glyphs);
    scene.setSoundSource(&sounds);
    scene.release();
    scene.init();
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void. After a failure the queue is returned as it stands.
    EXPECT_TRUE(scene.create(nullptr, advtest::device()));
    // Copied out before release, so the result does not depend on the scene. No update has run, so
    // it is the complete queue in script order.
    std::vector<std::u16string> out(scene.statementQueue.begin(), scene.statementQueue.end());
    scene.release();
    return out;
}

// Cuts at the first colon, space or comma: "wait 30" gives "wait". A bare "end" has no separator;
// find_first_of then gives npos and substr returns the whole statement.
std::u16string commandWord(const std::u16string& statement) {
    const std::size_t end = statement.find_first_of(u": ,");
    return statement.substr(0, end);
}

} // namespace

// Between them the two scripts run every statement of the language, and the
// epilogue tells its ending over several pages before it ends.
TEST(GeneratedStoryTest, TheScriptsUseEveryStatementAndTheEpilogueHasPages) {
    // Only reads the scripts through create and never plays them, so it needs neither a clock nor
    // any input.
    const std::filesystem::path content(SUIRYO_CONTENT_DIR);
    if (!std::filesystem::exists(content / "script/epilogue_tokoyo.dat")) {
        GTEST_SKIP() << "content not generated";
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(content);
    for (const char* ext : {"dat", "ltx", "lsf"}) {
        llib::security::PasswordStore::put(ext, llib::security::kContentScrambleValue);
    }
    testsupport::boxes().clear();
    const std::vector<std::u16string> prologue = queuedStatements(u"script/prolog_tokoyo.dat");
    const std::vector<std::u16string> epilogue = queuedStatements(u"script/epilogue_tokoyo.dat");
    // Put back before the first check that can leave the test, so a failed assertion below does
    // not change the directory for later tests.
    std::filesystem::current_path(previous);
    EXPECT_EQ(testsupport::boxes().count(), 0u);

    std::set<std::u16string> used;
    // Both scripts feed one set: a statement used by either of them counts, and repeats do not
    // matter.
    for (const auto* script : {&prologue, &epilogue}) {
        for (const std::u16string& statement : *script) {
            used.insert(commandWord(statement));
        }
    }
    // Whole words are compared, so "charamoveend" does not stand in for "charamove". The check
    // runs one way: a statement new to the language goes unnoticed until its word is added here.
    for (const char16_t* word : {u"bgm",
                                 u"se",
                                 u"face",
                                 u"sentence",
                                 u"sentenceclear",
                                 u"charaset",
                                 u"charachange",
                                 u"charaeffect",
                                 u"characlear",
                                 u"characlearall",
                                 u"charavisible",
                                 u"charavisibleall",
                                 u"charamove",
                                 u"charamoveend",
                                 u"shifteffect",
                                 u"back",
                                 u"backchange",
                                 u"backeffect",
                                 u"talkareaeffect",
                                 u"talkareavisible",
                                 u"linkto",
                                 u"linkfrom",
                                 u"wait",
                                 u"break",
                                 u"end"}) {
        EXPECT_EQ(used.count(word), 1u)
            << std::string(word, word + std::char_traits<char16_t>::length(word));
    }
    // The exact comparison keeps "sentenceclear" from being counted as a page.
    const auto pages = std::count_if(epilogue.begin(), epilogue.end(),
                                     [](const auto& s) { return commandWord(s) == u"sentence"; });
    EXPECT_GE(pages, 5);
    // Has to stop the test when it fails, as back() on an empty vector is undefined.
    ASSERT_FALSE(epilogue.empty());
    // The scene leaves lines after an end unrun, so end must come last for the whole epilogue to
    // be told.
    EXPECT_EQ(epilogue.back(), u"end");
}
