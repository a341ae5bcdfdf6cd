/*
 * Plays short scripts through an AdventureScene with no window, no real sound and a fixed clock,
 * checking frame by frame what the scene has done. A Story writes the script into a temporary
 * directory, registers the number it was scrambled with and builds the scene on fake glyphs and
 * sounds. The tests then call enter, which fills the statement queue, and frame, which hands over
 * one button mask and runs one update. Results are read from the scene's own fields, from exitCode
 * and from the shared list of error boxes, which each new Story clears.
 */
#include "adventure/scene/AdventureScene.h"

#include "foundation/io/ByteFileWriter.h"
#include "foundation/security/PasswordStore.h"
#include "framework/input/ButtonData.h"
#include "framework/input/InputInterface.h"
#include "platform/text/TextCodec.h"
#include "platform/time/Clock.h"
#include "tests/adventure/support/AdvTestSupport.h"
#include "tests/support/Headless.h"
#include "tests/support/TempDir.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

using namespace lae::adv;
using llib::LString;
using llib::dxt::event::ButtonData;

namespace {

// Used twice and has to agree: writeScript scrambles the text with it, and the Story constructor
// registers it under "dat" for the scene that opens script/story.dat.
constexpr std::int32_t kValue = 0x00C0FF5A;

// Masks for the frames to come; 0 once they run out.
class ScriptedMasks final : public llib::dxt::event::InputInterface {
public:
    void configure(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    bool setup(platform::InputSystem*, platform::WindowHandle) override { return true; }
    // Takes one mask off the front per call, so a second poll within a frame would get the next
    // mask or 0. Buttons reach the scene by this way alone, as getState reports BUTTON_NONE for
    // every button.
    std::int32_t poll() override {
        if (masks.empty()) {
            return 0;
        }
        const std::int32_t m = masks.front();
        masks.pop_front();
        return m;
    }
    std::int32_t getState(std::int32_t) override { return llib::dxt::event::BUTTON_NONE; }
    void update() override {}
    std::deque<std::int32_t> masks;
};

// Holds everything one scene needs for its whole life. The relative paths given to the scene and
// the writer resolve inside dir, so it has to exist before a file is written.
struct Story {
    testsupport::TempDir dir;
    platform::FakeClock clock;
    advtest::FakeGlyphSource glyphs;
    advtest::FakeSoundSource sounds;
    ScriptedMasks input;
    advtest::Graphics graphics;
    // Declared after the clock, glyphs and sounds because members are destroyed in reverse order:
    // the scene goes first, while the objects it was given by pointer still exist.
    std::unique_ptr<AdventureScene> scene;
    std::int32_t advance = ButtonData::get(1);
    std::int32_t fast = ButtonData::get(2);
    std::int32_t skip = ButtonData::get(3);

    // The script, the picture and the registered number must be in place before enter, since
    // create reads the script. The boxes are cleared last, so a test counts from zero whatever ran
    // before it.
    explicit Story(const std::vector<LString>& lines) {
        platform::setClock(&clock);
        anz::StatementAnalyzer::traceSink() = nullptr;
        llib::security::PasswordStore::put("dat", kValue);
        dir.write("image/talk_area.png", advtest::pngBytes(800, 300));
        writeScript(lines);
        scene = std::make_unique<AdventureScene>(nullptr, u"script/story.dat");
        scene->talkAreaPath = u"image/talk_area.png";
        scene->setGlyphSource(&glyphs);
        scene->setSoundSource(&sounds);
        testsupport::boxes().clear();
    }
    // The clock is a member of this Story, so the global pointer to it is withdrawn before the
    // member dies.
    ~Story() { platform::setClock(nullptr); }
    // Replaces the script with one record per line. It can be called again between visits, as
    // create reads the file anew.
    void writeScript(const std::vector<LString>& lines) {
        // ByteFileWriter makes no directories: opening a file in a missing one raises
        // FileNotFoundException.
        std::filesystem::create_directories(dir.path() / "script");
        llib::io::ByteFileWriter writer(llib::io::File(LString(u"script/story.dat")));
        // Must be set before the first write, because each record is scrambled as it is written.
        writer.stringKey = kValue;
        for (const LString& line : lines) {
            writer.write(line);
        }
        writer.close();
    }
    // The scene list's switch: release, init, (buttons), create.
    bool enter() {
        // On a first visit release meets a scene that has created nothing yet, and on a later one
        // it clears what the last visit left. Only create can fail here; its result is passed on.
        scene->release();
        scene->init();
        return scene->create(nullptr, advtest::device());
    }
    // One frame; drawing every frame would only cost time (the software
    // device fills the screen several times a frame), so a few are drawn.
    void frame(std::int32_t mask = 0) {
        // Pushed right before update so that this frame's poll finds it. A mask left unread would
        // reach the scene a frame late.
        input.masks.push_back(mask);
        scene->update(&input);
        // Draws frames 1, 17, 33 and so on, so even a very short story is drawn once.
        if (++frames % 16 == 1) {
            scene->draw(&graphics);
        }
    }
    int frames = 0;
    // Counts from 1 and includes the frame that set exitCode; no button is pressed. Gives -1 when
    // the limit passes first, so a stalled script fails the comparison instead of hanging the
    // test.
    int framesUntilExit(int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (scene->exitCode != 0) {
                return n;
            }
        }
        return -1;
    }
};

} // namespace

// Traces the queue: 4 statements after create and still 4 after frame 1, then 2 once frame 2 has
// run the first line and its break. Frame 3 runs the rest and only sets ended; exitCode turns 2 in
// frame 4.
TEST(AdventureSceneTest, FirstUpdateRunsNothingSecondRunsTheFirstBatch) {
    Story s({u"talkareavisible false", u"break", u"talkareavisible true", u"end"});
    ASSERT_TRUE(s.enter());
    EXPECT_EQ(s.scene->advTalkArea->y, 600 - 200 + 10);
    EXPECT_EQ(s.scene->statementQueue.size(), 4u);
    s.frame();
    EXPECT_TRUE(s.scene->advTalkArea->visible);
    EXPECT_EQ(s.scene->statementQueue.size(), 4u);
    s.frame();
    EXPECT_FALSE(s.scene->advTalkArea->visible) << "the batch ran up to the break";
    EXPECT_EQ(s.scene->statementQueue.size(), 2u);
    s.frame();
    EXPECT_TRUE(s.scene->ended);
    EXPECT_EQ(s.scene->exitCode, 0);
    s.frame();
    EXPECT_EQ(s.scene->exitCode, 2) << "the update after end asks for the next scene";
}

// Frame 2 starts the sentence and stops at the break. Skip in frame 3 drops the queued end unrun,
// and exitCode is 2 in that same frame, without the extra update that a normal end takes.
TEST(AdventureSceneTest, SkipEmptiesTheQueueAndLeavesAtOnce) {
    Story s({u"sentence null あいうえお normal false false", u"break", u"end"});
    ASSERT_TRUE(s.enter());
    s.frame();
    s.frame();
    s.frame(s.skip);
    EXPECT_TRUE(s.scene->statementQueue.empty());
    EXPECT_EQ(s.scene->exitCode, 2);
}

// The effect starts in a frame with advance down, and the guard is up afterwards. Advance and fast
// together leave it up and the effect running; fast alone lowers it and finishes the effect within
// one frame.
TEST(AdventureSceneTest, HoldGuardClearsOnlyOnNoButtonsOrExactlyFast) {
    Story s({u"shifteffect fade black true 0", u"break", u"end"});
    ASSERT_TRUE(s.enter());
    s.frame();
    s.frame(s.advance);
    ASSERT_NE(s.scene->effectLayer->effect, nullptr);
    EXPECT_TRUE(s.scene->effectLayer->holdGuard);
    s.frame(s.advance | s.fast);
    EXPECT_TRUE(s.scene->effectLayer->holdGuard);
    EXPECT_NE(s.scene->effectLayer->effect, nullptr) << "held buttons do not hurry it";
    s.frame(s.fast);
    EXPECT_FALSE(s.scene->effectLayer->holdGuard);
    EXPECT_EQ(s.scene->effectLayer->effect, nullptr) << "fast alone hurries it";
}

// Frame 1 runs nothing, frame 2 starts the text and empties the queue, and frame 3 leaves. Nobody
// presses advance, so an empty queue does not wait for the reader as a queued end would.
TEST(AdventureSceneTest, LastSentenceWithoutEndIsCutShort) {
    Story s({u"sentence null あいう normal false false"});
    ASSERT_TRUE(s.enter());
    EXPECT_EQ(s.framesUntilExit(), 3);
}

TEST(AdventureSceneTest, FullStoryPlaysAndHandsOver) {
    Story s({u"back black", u"shifteffect fade black true 0",
             u"sentence カヤ $「ここは、常世の入口です。」$ normal true false", u"sentenceclear",
             u"talkareaeffect false", u"shifteffect curtain white false 0", u"end"});
    ASSERT_TRUE(s.enter());
    s.input.masks = {};
    int frames = 0;
    for (; frames < 2000 && s.scene->exitCode == 0; ++frames) {
        // Press advance once the text waits.
        const bool waiting = s.scene->sentenceDisplay->state == cmp::SentenceDisplay::kWaiting;
        // Pressed on even frames only, so the button is let go between presses and is not taken
        // for one long hold.
        s.frame(waiting && frames % 2 == 0 ? s.advance : 0);
    }
    EXPECT_EQ(s.scene->exitCode, 2);
    // Far tighter than the loop's own limit of 2000, which is there only to stop a story that
    // never ends.
    EXPECT_LT(frames, 400);
    EXPECT_EQ(testsupport::boxes().count(), 0u);
    ASSERT_NE(s.scene->effectLayer->effect, nullptr) << "the closing cover stays";
}

// No character is set, so characlear 5 raises in frame 2. The rest of that batch is put off, which
// is why the talk area is still visible then. The failed statement is not tried again, as the box
// count stays at 1.
TEST(AdventureSceneTest, FailingStatementShowsOneBoxPerUpdateAndPlayGoesOn) {
    Story s({u"characlear 5", u"talkareavisible false", u"break", u"end"});
    ASSERT_TRUE(s.enter());
    s.frame();
    s.frame();
    ASSERT_EQ(testsupport::boxes().count(), 1u);
    EXPECT_EQ(testsupport::boxes().records()[0].caption, u"AdventureScene::update()内の例外");
    EXPECT_TRUE(s.scene->advTalkArea->visible);
    // Four frames is also what a fresh visit needs for a statement, a break and an end, one more
    // than the same lines take counted from their first batch.
    EXPECT_EQ(s.framesUntilExit(), 4);
    EXPECT_FALSE(s.scene->advTalkArea->visible);
    EXPECT_EQ(testsupport::boxes().count(), 1u);
}

// FakeSoundSource refuses an mp3 path, and the box appears before any frame has run: create looks
// up the sounds the script names.
TEST(AdventureSceneTest, CreateFailuresShowTheirBox) {
    Story s({u"bgm sound/a.mp3"});
    EXPECT_FALSE(s.enter());
    ASSERT_EQ(testsupport::boxes().count(), 1u);
    EXPECT_EQ(testsupport::boxes().records()[0].caption, u"AdventureScene::create()");
    EXPECT_EQ(testsupport::boxes().records()[0].text, u"BGMファイルが存在しません。：sound/a.mp3");

    Story missing({});
    // Replaces the scene the constructor built by one whose script was never written. It gets no
    // glyph or sound source, as create fails on the file first.
    missing.scene = std::make_unique<AdventureScene>(nullptr, u"script/none.dat");
    EXPECT_FALSE(missing.enter());
    EXPECT_EQ(testsupport::boxes().records().back().text, u"ファイルが存在しません。：none.dat");
}

// Covers release before any create and twice in a row, then two visits by one scene object.
TEST(AdventureSceneTest, ReleaseIsSafeAndASecondVisitStartsClean) {
    Story s({u"se sound/s.wav", u"break", u"end", u"talkareavisible false"});
    s.scene->release();
    s.scene->release();
    ASSERT_TRUE(s.enter());
    // Frame 2 runs the sound and its break, frame 3 the end, frame 4 sets exitCode. The fifth
    // frame shows that the line after end is still not run.
    for (int n = 0; n < 5; ++n) {
        s.frame();
    }
    EXPECT_EQ(s.scene->exitCode, 2);
    EXPECT_EQ(s.scene->statementQueue.size(), 1u) << "a line after end stays queued";

    // The scene list deletes every sound between visits; the next visit
    // must not touch the old one.
    s.sounds.sounds.clear();
    s.writeScript({u"se stop", u"break", u"end"});
    // The 2 from the first visit is cleared here because framesUntilExit takes any nonzero value
    // as the exit.
    s.scene->exitCode = 0;
    ASSERT_TRUE(s.enter());
    EXPECT_EQ(s.scene->statementQueue.size(), 3u) << "nothing is left from the last visit";
    // The sound this pointed to was destroyed with the map above. With null here, the "se stop" of
    // the second script has nothing to touch and raises no box.
    EXPECT_EQ(s.scene->statementAnalyzer.lastSE, nullptr);
    EXPECT_EQ(s.framesUntilExit(), 4);
    EXPECT_EQ(testsupport::boxes().count(), 0u);
    s.scene->release();
    s.scene->release();
}

namespace {

// Frames until the text waits for the player (at most `limit`).
bool untilTextWaits(Story& s, int limit = 400) {
    // The state is checked before each frame, so a text that already waits costs no frame.
    for (int i = 0; i < limit; ++i) {
        if (s.scene->sentenceDisplay->state == cmp::SentenceDisplay::kWaiting) {
            return true;
        }
        s.frame();
    }
    return false;
}

} // namespace

// A move hides the talk window while the next text is already set; the
// window comes back in the frame the move ends, with that text still
// waiting, and not before.
TEST(AdventureSceneTest, TalkWindowShowsAgainWhenAMoveEndsWhileItsTextWaits) {
    // Three equal moves in a row give the test two frames in which the move is still going on and
    // a third in which it ends.
    Story s({u"charaset image/a.png left fit true", u"sentence null あ normal false true",
             u"charamove 1 2 0", u"charamove 1 2 0", u"charamove 1 2 0",
             u"sentence null いう normal false true", u"end"});
    s.dir.write("image/a.png", advtest::pngBytes(64, 128));
    ASSERT_TRUE(s.enter());
    s.frame();
    ASSERT_TRUE(untilTextWaits(s));
    ASSERT_EQ(s.scene->advTalkArea->state, cmp::ADVTalkArea::kShown);
    ASSERT_TRUE(s.scene->advTalkArea->visible);
    // The script counts characters from 1 and charaDisplay from 0, so character 1 is at(0).
    // Positions are compared with this start, which keeps the test free of where "left" lies.
    const std::int32_t x = s.scene->charaDisplay->at(0).x;

    s.frame(s.advance); // the first text is read: the moves and the next text run
    // Stops at the first frame that shifts the picture, however many frames come before it. From
    // there each frame adds 2: x + 2, x + 4, x + 6.
    for (int i = 0; i < 100 && s.scene->charaDisplay->at(0).x == x; ++i) {
        s.frame();
    }
    EXPECT_EQ(s.scene->charaDisplay->at(0).x, x + 2);
    EXPECT_FALSE(s.scene->advTalkArea->visible) << "hidden while the move goes on";
    s.frame();
    EXPECT_EQ(s.scene->charaDisplay->at(0).x, x + 4);
    EXPECT_FALSE(s.scene->advTalkArea->visible) << "hidden while the move goes on";
    s.frame();
    EXPECT_EQ(s.scene->charaDisplay->at(0).x, x + 6);
    EXPECT_TRUE(s.scene->advTalkArea->visible) << "shown again as the move ends";
    EXPECT_FALSE(s.scene->sentenceIdle) << "the second text has not been read";
    ASSERT_TRUE(untilTextWaits(s));
    EXPECT_TRUE(s.scene->advTalkArea->visible);
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

// An endless shake (negative repeats) never holds the story up: it plays
// while anything else is busy and is dropped once every component is idle.
TEST(AdventureSceneTest, EndlessShakeIsDroppedOnceAllIsIdle) {
    // The repeat count of -1 makes the shake endless. The two sentences give it a text to outlast
    // and a next text that must still start.
    Story s({u"charaset image/a.png left fit true", u"charaeffect 1 shake 3 -1",
             u"sentence null あ normal false true", u"sentence null い normal false true", u"end"});
    s.dir.write("image/a.png", advtest::pngBytes(64, 128));
    ASSERT_TRUE(s.enter());
    s.frame();
    s.frame();
    ASSERT_NE(s.scene->charaDisplay->at(0).effect, nullptr);
    ASSERT_TRUE(untilTextWaits(s));
    // With no button pressed the text keeps waiting, so something stays busy and the shake must
    // survive all 40 frames.
    for (int i = 0; i < 40; ++i) {
        s.frame(); // the text waits: the shake goes on, round after round
        ASSERT_NE(s.scene->charaDisplay->at(0).effect, nullptr) << i;
    }
    // The text is read; the frame in which every component is idle marks
    // the shake, and the next one drops it (as it starts the next text).
    s.frame(s.advance);
    int frames = 0;
    // Until the mark appears the effect has to be there, so a shake dropped too early fails inside
    // the loop and not after it.
    while (frames < 100 && !s.scene->charaDisplay->at(0).removeEffect) {
        ASSERT_NE(s.scene->charaDisplay->at(0).effect, nullptr) << frames;
        s.frame();
        ++frames;
    }
    ASSERT_TRUE(s.scene->charaDisplay->at(0).removeEffect);
    EXPECT_TRUE(s.scene->sentenceIdle);
    // One more update acts on the mark: effect and mark are both gone, while the character itself
    // stays visible.
    s.frame();
    EXPECT_EQ(s.scene->charaDisplay->at(0).effect, nullptr);
    EXPECT_FALSE(s.scene->charaDisplay->at(0).removeEffect);
    EXPECT_TRUE(s.scene->charaDisplay->at(0).visible);
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}
