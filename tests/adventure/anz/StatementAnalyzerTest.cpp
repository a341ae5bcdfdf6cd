/*
 * Tests the interpreter that carries out one script statement at a time on the scene's components.
 * A Rig wires the interpreter to real components and to fake sounds, glyphs and time; a test then
 * sets a statement, calls analyze() and checks what changed, whether the break flag asks the scene
 * to wait, and which text a failure carries. Tables hold the cases, and each row gets a fresh Rig
 * where state matters. A Rig installs a global clock and trace sink, so two must not be alive at
 * once.
 */
#include "adventure/anz/StatementAnalyzer.h"

#include "adventure/cmp/ADVBackground.h"
#include "adventure/cmp/ADVCharaDisplay.h"
#include "adventure/cmp/ADVTalkArea.h"
#include "adventure/cmp/SentenceDisplay.h"
#include "adventure/effect/BlindEffect.h"
#include "adventure/effect/FadeEffect.h"
#include "adventure/effect/ScreenEffectLayer.h"
#include "adventure/effect/SoftEdgeEffect.h"
#include "adventure/effect/StreamEffect.h"
#include "foundation/excp/Exception.h"
#include "platform/text/TextCodec.h"
#include "platform/time/Clock.h"
#include "tests/adventure/support/AdvTestSupport.h"
#include "tests/support/Headless.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lae::adv;
using llib::LString;

namespace {

// Every component and table a statement can reach, wired as the scene does.
struct Rig {
    advtest::FakeGlyphSource glyphs;
    advtest::FakeSoundSource sounds;
    llib::dxt::material::TextureCache faces;
    llib::dxt::material::TextureCache charas;
    llib::util::StringMap<llib::sound::ISound> se;
    llib::util::StringMap<llib::sound::ISound> bgm;
    cmp::ADVBackground background;
    cmp::ADVTalkArea talk;
    // Built in the constructor, because it takes the talk area, whose position is set first.
    std::unique_ptr<cmp::SentenceDisplay> box;
    effect::ScreenEffectLayer layer;
    // The figures on the screen, whereas charas above is the cache their pictures come from.
    cmp::ADVCharaDisplay charas2;
    anz::StatementAnalyzer run;
    // Adds up the sleeps instead of taking them. The wait cases read 500 for 500, 0 for -1 and the
    // cap of 10000 for 999999999 from it.
    platform::FakeClock clock;
    std::vector<LString> traced;

    Rig() {
        // The expected coordinates below are worked out from this 800 by 600 screen.
        background.screenWidth = layer.width = 800;
        background.screenHeight = layer.height = 600;
        talk.y = 410;
        box = std::make_unique<cmp::SentenceDisplay>(advtest::device(), &talk, glyphs);
        layer.createTexture(advtest::device());
        run.device = advtest::device();
        run.soundManager = &sounds;
        run.faceCache = &faces;
        run.charaCache = &charas;
        run.seMap = &se;
        run.bgmMap = &bgm;
        run.advBackground = &background;
        run.advTalkArea = &talk;
        run.sentenceDisplay = box.get();
        run.effectLayer = &layer;
        run.charaDisplay = &charas2;
        // The sizes matter to the cases: a is 320 by 560 and b is 200 by 500, so a change from one
        // to the other moves both edges.
        EXPECT_TRUE(charas.add(u"image/a.ltx", advtest::picture(320, 560).release()));
        EXPECT_TRUE(charas.add(u"image/b.ltx", advtest::picture(200, 500).release()));
        EXPECT_TRUE(faces.add(u"image/face.ltx", advtest::picture(192, 192).release()));
        // Statements play what is already in the maps. A name left out, such as
        // sound/unloaded.ogg, stops the old music and leaves none current.
        for (const char16_t* name : {u"sound/m.ogg", u"sound/n.ogg"}) {
            bgm.put(name, sounds.getBGM(name));
        }
        se.put(u"sound/s.wav", sounds.getSE(u"sound/s.wav"));
        platform::setClock(&clock);
        // The sink is static and captures this Rig, so the destructor has to take it out again.
        anz::StatementAnalyzer::traceSink() = [this](const LString& line) {
            traced.push_back(line);
        };
        // The box records outlive a Rig; without this, boxes from an earlier case would be counted
        // in the next.
        testsupport::boxes().clear();
    }
    // Both hooks are global and point into this object, so they would dangle if they stayed
    // installed.
    ~Rig() {
        platform::setClock(nullptr);
        anz::StatementAnalyzer::traceSink() = nullptr;
    }
    // Runs each line; the flags are those of the last one.
    void exec(std::initializer_list<const char16_t*> lines) {
        for (const char16_t* line : lines) {
            run.statement = line;
            run.analyze();
        }
    }
    // Runs one line and gives the exception's message, or a fixed text when none is thrown, so
    // that a statement which wrongly succeeds fails the comparison.
    std::string failure(const char16_t* line) {
        try {
            exec({line});
        } catch (const llib::excp::Exception& e) {
            return platform::utf16ToUtf8(e.getMessage());
        }
        return "no exception";
    }
    // Goes through at(), so an empty list throws here instead of reading past its end.
    cmp::CharaEntry& entry(std::size_t i) { return *charas2.entries.at(i); }
};

} // namespace

TEST(StatementAnalyzerTest, ConvertersAndSlots) {
    Rig r;
    // The picture is centred on 200, 400 or 600, the quarters of the screen width: 200 - 160 = 40,
    // 400 - 160 = 240 and 600 - 160 = 440.
    EXPECT_EQ(r.run.toX(u"left", 320), 40);
    EXPECT_EQ(r.run.toX(u"center", 320), 240);
    EXPECT_EQ(r.run.toX(u"right", 320), 440);
    // The left half is 400 wide, so (400 - 401) >> 1 is -1, where a division would give 0.
    EXPECT_EQ(r.run.toX(u"left", 401), -1) << "arithmetic shift rounds down";
    // Anything but the three words is read as a number, and the width plays no part.
    EXPECT_EQ(r.run.toX(u"-7", 10), -7);
    // "fit" stands the picture on the lower edge, 600 - 560 = 40, and "blank" places it 10 lower.
    EXPECT_EQ(r.run.toY(u"fit", 560), 40);
    EXPECT_EQ(r.run.toY(u"blank", 560), 50);
    EXPECT_EQ(anz::StatementAnalyzer::toColor(u"white"), 0xFFFFFFFFu);
    EXPECT_EQ(r.failure(u"shifteffect fade red true 0"),
              "カラー値変換中に例外が発生しました。：red");
    EXPECT_EQ(r.failure(u"talkareavisible maybe"), "bool値変換中に例外が発生しました。：maybe");
    // Scripts count slots from 1 and the list from 0. Slot 0 also gives the first index, and
    // negative values pass through unchanged for the list to interpret or reject.
    EXPECT_EQ(anz::StatementAnalyzer::toIndex(1), 0);
    EXPECT_EQ(anz::StatementAnalyzer::toIndex(0), 0);
    EXPECT_EQ(anz::StatementAnalyzer::toIndex(-1), -1);
    EXPECT_EQ(anz::StatementAnalyzer::toIndex(-2), -2);
}

TEST(StatementAnalyzerTest, WhatEachStatementChangesAndWhetherItWaits) {
    // The setup lines run first, then the statement under test; waits is compared with the break
    // flag that this last statement leaves.
    struct Case {
        std::vector<const char16_t*> setup;
        const char16_t* statement;
        bool waits;
        std::function<void(Rig&)> check;
    };
    const std::vector<Case> cases = {
        {{},
         u"bgm sound/m.ogg",
         false,
         [](Rig& r) {
             EXPECT_TRUE(r.sounds.sound(u"sound/m.ogg")->playing);
             // Music is started as a loop.
             EXPECT_TRUE(r.sounds.sound(u"sound/m.ogg")->isLoop());
         }},
        {{u"bgm sound/m.ogg"},
         u"bgm sound/n.ogg",
         false,
         [](Rig& r) {
             EXPECT_FALSE(r.sounds.sound(u"sound/m.ogg")->playing) << "the old music stops first";
             EXPECT_EQ(r.run.currentBGM, r.sounds.sound(u"sound/n.ogg"));
         }},
        {{u"bgm sound/m.ogg", u"bgm stop"},
         u"bgm stop",
         false,
         [](Rig& r) { EXPECT_FALSE(r.sounds.sound(u"sound/m.ogg")->playing); }},
        {{u"bgm sound/m.ogg"},
         u"bgm sound/unloaded.ogg",
         false,
         [](Rig& r) { EXPECT_EQ(r.run.currentBGM, nullptr); }},
        {{}, u"se stop", false, [](Rig& r) { EXPECT_EQ(r.run.lastSE, nullptr); }},
        {{u"se sound/s.wav"},
         u"se stop",
         false,
         [](Rig& r) { EXPECT_EQ(r.sounds.sound(u"sound/s.wav")->stops, 1); }},
        {{}, u"face image/face.ltx", false, [](Rig& r) { EXPECT_NE(r.talk.face, nullptr); }},
        {{u"face image/face.ltx"},
         u"face null",
         false,
         [](Rig& r) { EXPECT_EQ(r.talk.face, nullptr); }},
        {{},
         u"sentence カヤ $「はい、 そう: です」$ big true false",
         true,
         [](Rig& r) {
             // Between the two $ signs, spaces and the colon belong to the text instead of
             // splitting it.
             EXPECT_EQ(r.box->text, u"「はい、 そう: です」");
             // The speaker's name is set in brackets; the cases below pass null for a line without
             // one.
             EXPECT_EQ(r.box->name, u"【カヤ】");
             EXPECT_TRUE(r.box->fadeIn);
             // "big" selects a font height of 36, and "small" in the next case 15.
             EXPECT_EQ(r.box->glyphs[0]->font.height, 36);
             EXPECT_EQ(r.talk.state, cmp::ADVTalkArea::kFadingIn);
         }},
        {{},
         u"sentence null ひとこと small false true",
         true,
         [](Rig& r) {
             // Without $ signs the text is a single word and ends at the next space.
             EXPECT_EQ(r.box->text, u"ひとこと");
             // The second flag shows the whole text at once; the first one, false here, controls
             // the fade.
             EXPECT_TRUE(r.box->showAtOnce);
             EXPECT_EQ(r.box->glyphs[0]->font.height, 15);
         }},
        {{},
         u"sentence null $big true false",
         true,
         [](Rig& r) {
             EXPECT_EQ(r.box->text, u"big true false") << "a single $ runs to the end";
             EXPECT_TRUE(r.box->fadeIn) << "the arguments come from the text itself";
             // The words after the $ are used twice, as the text and as its arguments, so "big"
             // still sets the height.
             EXPECT_EQ(r.box->glyphs[0]->font.height, 36);
         }},
        {{u"sentence null あ normal false false"},
         u"sentenceclear",
         false,
         [](Rig& r) { EXPECT_EQ(r.box->state, 0); }},
        {{},
         u"charaset image/a.ltx left fit true",
         false,
         [](Rig& r) {
             // 200 - 160 = 40 across and 600 - 560 = 40 down.
             EXPECT_EQ(r.entry(0).x, 40);
             EXPECT_EQ(r.entry(0).y, 40);
         }},
        {{u"charaset image/a.ltx left fit true"},
         u"charaset image/b.ltx 7 blank false 1",
         false,
         [](Rig& r) {
             // Slot 1 becomes index 0, which pushes the earlier figure back.
             EXPECT_EQ(r.entry(0).x, 7) << "slot 1 inserts at the front";
             // 600 - 500 = 100, plus the 10 that "blank" adds.
             EXPECT_EQ(r.entry(0).y, 110);
             EXPECT_FALSE(r.entry(0).visible);
         }},
        {{u"charaset image/a.ltx center fit true"},
         u"charachange -1 image/b.ltx",
         false,
         [](Rig& r) {
             // The old centre is 240 + 160 = 400; half the new width of 200 comes off it, giving
             // 300.
             EXPECT_EQ(r.entry(0).x, 240 + 160 - 100) << "the centre stays";
             EXPECT_EQ(r.entry(0).picture->cellWidth, 200);
         }},
        {{u"charaset image/a.ltx left fit false"},
         u"charaeffect 1 fade false 0",
         false,
         [](Rig& r) {
             auto* blend = dynamic_cast<effect::DirectAlphaBlend*>(r.entry(0).effect.get());
             ASSERT_NE(blend, nullptr);
             EXPECT_FALSE(blend->in);
             // A speed of 0 falls back to 13.
             EXPECT_EQ(blend->speed, 13);
             // The figure was set hidden, so the effect has to make it visible or nothing would be
             // seen.
             EXPECT_TRUE(r.entry(0).visible);
         }},
        {{u"charaset image/a.ltx left fit false"},
         u"charaeffect 1 shake 3 2",
         false,
         [](Rig& r) {
             auto* shake = dynamic_cast<effect::ShakeDirectEffect*>(r.entry(0).effect.get());
             ASSERT_NE(shake, nullptr);
             // The two numbers are the amplitude and the number of repeats, in that order.
             EXPECT_EQ(shake->amplitude, 3);
             EXPECT_EQ(shake->repeats, 2);
         }},
        {{u"charaset image/a.ltx left fit true", u"charaset image/b.ltx left fit true"},
         u"characlear 1",
         false,
         [](Rig& r) { EXPECT_EQ(r.charas2.count(), 1); }},
        {{u"charaset image/a.ltx left fit true", u"charaset image/b.ltx left fit true"},
         u"characlearall",
         false,
         [](Rig& r) { EXPECT_EQ(r.charas2.count(), 0); }},
        {{u"charaset image/a.ltx left fit true"},
         u"charavisible -1 false",
         false,
         [](Rig& r) { EXPECT_FALSE(r.entry(0).visible); }},
        {{u"charaset image/a.ltx left fit true"},
         u"charavisibleall false",
         false,
         [](Rig& r) { EXPECT_FALSE(r.entry(0).visible); }},
        {{u"charaset image/a.ltx left fit true"},
         u"charamove 1 -4 2",
         false,
         [](Rig& r) {
             EXPECT_EQ(r.charas2.moves.size(), 1u);
             // The talk area has to be out of the way once a move is under way.
             EXPECT_FALSE(r.talk.visible);
         }},
        {{u"charaset image/a.ltx left fit true"},
         u"charamoveend -1 -4 2",
         true,
         [](Rig& r) { EXPECT_EQ(r.charas2.moves.front().index, -1); }},
        {{},
         u"shifteffect vblindr black false 0",
         true,
         [](Rig& r) {
             // The name is taken apart: a leading v makes the blind vertical and a trailing r
             // reverses it.
             auto* blind = dynamic_cast<effect::BlindEffect*>(r.layer.effect);
             ASSERT_NE(blind, nullptr);
             EXPECT_TRUE(blind->vertical);
             EXPECT_TRUE(blind->reversed);
             EXPECT_FALSE(blind->in);
             // The size given is 0, which selects the default band of 30.
             EXPECT_EQ(blind->bandSize, 30);
             EXPECT_EQ(blind->color.toARGB(), 0xFF000000u);
             EXPECT_TRUE(r.layer.holdGuard);
             EXPECT_FALSE(r.talk.visible);
         }},
        {{},
         u"back black",
         false,
         [](Rig& r) {
             ASSERT_NE(r.background.current, nullptr);
             // A plain colour needs a picture just one pixel wide here; a colour that is changed
             // to, as below, is made as wide as the screen.
             EXPECT_EQ(r.background.current->width, 1);
         }},
        {{u"back white"},
         u"back null",
         false,
         [](Rig& r) { EXPECT_EQ(r.background.current, nullptr); }},
        {{u"back black"},
         u"backchange white fade true 20",
         true,
         [](Rig& r) {
             ASSERT_NE(r.background.next, nullptr);
             EXPECT_EQ(r.background.next->width, 800);
             auto* blend = dynamic_cast<effect::DirectAlphaBlend*>(r.background.effect.get());
             ASSERT_NE(blend, nullptr);
             // A positive speed is kept as given.
             EXPECT_EQ(blend->speed, 20);
         }},
        {{u"back black"},
         u"backeffect shake 4 2",
         true,
         [](Rig& r) { EXPECT_EQ(r.background.mode, 2); }},
        {{},
         u"talkareaeffect false",
         true,
         [](Rig& r) { EXPECT_EQ(r.talk.state, cmp::ADVTalkArea::kFadingOut); }},
        {{}, u"talkareavisible false", false, [](Rig& r) { EXPECT_FALSE(r.talk.visible); }},
        {{},
         u"linkto later",
         false,
         [](Rig& r) {
             // The statement only records the label and starts the skip; nothing is searched for
             // yet.
             EXPECT_TRUE(r.run.linkSkip);
             EXPECT_EQ(r.run.label, u"later");
         }},
        {{}, u"wait 500", false, [](Rig& r) { EXPECT_EQ(r.clock.slept(), 500u); }},
        {{}, u"wait -1", false, [](Rig& r) { EXPECT_EQ(r.clock.slept(), 0u) << "never forever"; }},
        {{}, u"wait 999999999", false, [](Rig& r) { EXPECT_EQ(r.clock.slept(), 10000u); }},
        {{}, u"break", true, [](Rig&) {}},
        {{}, u"end", true, [](Rig& r) { EXPECT_TRUE(r.run.endFlag); }},
        {{}, u"rem anything at all", false, [](Rig&) {}},
        {{},
         u"\tbgm sound/m.ogg",
         false,
         [](Rig& r) {
             // The first word is then the tab and "bgm" together, which matches no statement. Such
             // a line is passed over without waiting, raising or showing a box.
             EXPECT_FALSE(r.sounds.sound(u"sound/m.ogg")->playing) << "tab is no delimiter";
         }},
    };
    for (const Case& c : cases) {
        // A new Rig for each row, so that music, figures and flags of one case cannot satisfy the
        // next.
        Rig r;
        for (const char16_t* line : c.setup) {
            r.exec({line});
        }
        r.exec({c.statement});
        SCOPED_TRACE(platform::utf16ToUtf8(c.statement));
        // Some setups leave the flag set, for example the sentence before sentenceclear, so this
        // also checks that analyze() clears it for each statement.
        EXPECT_EQ(r.run.breakFlag, c.waits);
        c.check(r);
        // A box would mean that an error was caught and shown instead of raised.
        EXPECT_EQ(testsupport::boxes().count(), 0u);
    }
}

TEST(StatementAnalyzerTest, FailingStatementsRaiseTheirTexts) {
    struct Case {
        std::vector<const char16_t*> setup;
        const char16_t* statement;
        std::string expected;
    };
    // The setup decides which check answers: "backeffect spin" has a background but no known
    // effect, while "backeffect shake" has the effect but no background.
    const std::vector<Case> cases = {
        {{}, u"charaset image/a.ltx left fit true -2", ""},
        {{}, u"charachange -1 image/b.ltx", ""},
        {{}, u"charamove -1 1 1", ""},
        {{}, u"charaset null left fit true", "立ち絵ファイルが存在しません。：null"},
        {{}, u"shifteffect sparkle black true 0", "指定のエフェクト名が見つかりません。：sparkle"},
        {{u"charaset image/a.ltx left fit true"},
         u"charaeffect 1 spin 3",
         "指定のエフェクト名が見つかりません。：spin"},
        {{},
         u"backchange null fade true 0",
         "ADVBackground::fade()内で例外発生。切り替えテクスチャが存在しません。"},
        {{u"back black"}, u"backeffect spin 1 1", "エフェクトが設定されていません。"},
        {{},
         u"backeffect shake 1 1",
         "ADVBackground::shake()内で例外発生。背景テクスチャが存在しません。"},
        {{}, u"sentence null", "NoSuchElementException::値が取得できません。"},
        {{}, u"   ", "NoSuchElementException::値が取得できません。"},
    };
    for (const Case& c : cases) {
        Rig r;
        for (const char16_t* line : c.setup) {
            // Run outside failure(), so an exception in the setup fails the test instead of being
            // compared with the expected text.
            r.exec({line});
        }
        const std::string message = r.failure(c.statement);
        if (c.expected.empty()) {
            // Rows without a text are index errors. Finding the name at position 0 tests the start
            // of the message, so its details stay free.
            EXPECT_EQ(message.rfind("ArrayIndexOutOfBoundsException", 0), 0u) << message;
        } else {
            EXPECT_EQ(message, c.expected) << platform::utf16ToUtf8(c.statement);
        }
    }
}

// A flag that cannot be read is reported in a box, not raised, since the script can go on without
// it.
TEST(StatementAnalyzerTest, BadFlagShowsABoxAndStillShowsTheSentence) {
    Rig r;
    // "yes" is the unreadable flag. The "true" after it is not applied either, so both flags stay
    // false below.
    r.exec({u"sentence null $あ$ normal yes true"});
    EXPECT_TRUE(r.run.breakFlag);
    ASSERT_EQ(testsupport::boxes().count(), 1u);
    EXPECT_EQ(testsupport::boxes().records()[0].caption, u"AdventureScene::analyzeStatement()");
    EXPECT_EQ(r.box->state, cmp::SentenceDisplay::kRevealing);
    EXPECT_FALSE(r.box->fadeIn);
    EXPECT_FALSE(r.box->showAtOnce);
}

TEST(StatementAnalyzerTest, DirectEffectSpecifications) {
    struct Case {
        const char16_t* text;
        // False means that a shake is expected; in and speed are not compared then.
        bool fade;
        bool in;
        int speed;
    };
    // Speeds of 0 and -5 both give 13. In "fade 20 false" the 20 is used up as the flag, so the
    // speed falls back to 13 too.
    const std::vector<Case> cases = {
        {u"fade 20", true, true, 20},
        {u"fade false 0", true, false, 13},
        {u"fade true -5", true, true, 13},
        {u"fade 20 false", true, true, 13}, // "false" anywhere: the next word is read as the flag
        {u"shake 3 2", false, false, 0},
    };
    for (const Case& c : cases) {
        auto e = anz::StatementAnalyzer::parseDirectEffect(c.text);
        if (c.fade) {
            auto* blend = dynamic_cast<effect::DirectAlphaBlend*>(e.get());
            ASSERT_NE(blend, nullptr);
            EXPECT_EQ(blend->in, c.in) << platform::utf16ToUtf8(c.text);
            EXPECT_EQ(blend->speed, c.speed) << platform::utf16ToUtf8(c.text);
        } else {
            EXPECT_NE(dynamic_cast<effect::ShakeDirectEffect*>(e.get()), nullptr);
        }
    }
    // A file name that contains the effect word does not move the start.
    testsupport::TempDir dir;
    // This picture is in no cache, so the statement has to load it from the directory.
    dir.write("image/fade_bg.png", advtest::pngBytes(800, 600));
    Rig r;
    r.exec({u"back black", u"backchange image/fade_bg.png fade 20"});
    auto* blend = dynamic_cast<effect::DirectAlphaBlend*>(r.background.effect.get());
    ASSERT_NE(blend, nullptr);
    // If the effect were looked for as a bare substring, it would start inside "fade_bg.png" and
    // the speed would not come out as 20.
    EXPECT_EQ(blend->speed, 20);
}

TEST(StatementAnalyzerTest, ShiftEffectNames) {
    struct Case {
        const char16_t* name;
        // Picks the branch below. Columns that a branch does not compare, such as vertical for a
        // cross blind, have no effect on the result.
        const char* kind;
        bool vertical;
        bool reversed;
    };
    // The base name may carry a v in front, an r behind, or both, so "valphashift" is a vertical
    // "alphashift" and "alphashiftr" a reversed one.
    const std::vector<Case> cases = {
        {u"fade", "fade", false, false},
        {u"blind", "blind", false, false},
        {u"vblindr", "blind", true, true},
        {u"crossblindr", "crossblind", false, true},
        {u"vstream", "stream", true, false},
        {u"crossstream", "crossstream", false, false},
        {u"alphashiftr", "alphashift", false, true},
        {u"valphashift", "alphashift", true, false},
        {u"vcurtain", "curtain", true, false},
        {u"non", "non", false, false},
    };
    for (const Case& c : cases) {
        auto e = anz::StatementAnalyzer::makeShiftEffect(c.name, true, 0);
        const std::string kind = c.kind;
        SCOPED_TRACE(kind);
        if (kind == "blind") {
            auto* b = dynamic_cast<effect::BlindEffect*>(e.get());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->vertical, c.vertical);
            EXPECT_EQ(b->reversed, c.reversed);
        } else if (kind == "crossblind") {
            auto* b = dynamic_cast<effect::CrossBlindEffect*>(e.get());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->reversed, c.reversed);
        } else if (kind == "stream") {
            auto* b = dynamic_cast<effect::StreamEffect*>(e.get());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->vertical, c.vertical);
        } else if (kind == "crossstream") {
            EXPECT_NE(dynamic_cast<effect::CrossStreamEffect*>(e.get()), nullptr);
        } else if (kind == "alphashift") {
            auto* b = dynamic_cast<effect::AlphaShiftEffect*>(e.get());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->vertical, c.vertical);
            EXPECT_EQ(b->reversed, c.reversed);
        } else if (kind == "curtain") {
            auto* b = dynamic_cast<effect::CurtainEffect*>(e.get());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->vertical, c.vertical);
        } else if (kind == "non") {
            EXPECT_NE(dynamic_cast<effect::NonEffect*>(e.get()), nullptr);
        } else {
            // Taken by "fade" and by any kind without a branch of its own, so a new kind needs one
            // added above.
            EXPECT_NE(dynamic_cast<effect::FadeEffect*>(e.get()), nullptr);
        }
    }
}

TEST(StatementAnalyzerTest, LinkSkipIgnoresEverythingUpToItsLabel) {
    Rig r;
    // "linkfrom y" carries another label, so the skip has to last beyond it.
    r.exec({u"linkto x", u"end", u"break", u"linkfrom y"});
    EXPECT_TRUE(r.run.linkSkip);
    EXPECT_FALSE(r.run.endFlag) << "an end inside the skip neither ends";
    EXPECT_FALSE(r.run.breakFlag) << "nor waits";
    // The matching label ends the skip, and the flags were checked before this line because a
    // later statement may change them.
    r.exec({u"linkfrom x"});
    EXPECT_FALSE(r.run.linkSkip);
    r.exec({u"talkareaeffect true"});
    EXPECT_EQ(r.talk.state, cmp::ADVTalkArea::kFadingIn) << "the statement after it runs";
    // Four lines in the first call and one in each of the next two.
    EXPECT_EQ(r.traced.size(), 6u) << "skipped statements are traced too";
    // The trace adds a line end to the statement.
    EXPECT_EQ(r.traced[1], u"end\n");
}

TEST(StatementAnalyzerTest, LongStatementsAreTracedCut) {
    Rig r;
    // Four characters and 400 more make 404, well over the 255 that are kept. A remark is used
    // because it changes nothing else.
    LString longLine(u"rem ");
    longLine.append(LString(std::u16string(400, u'あ')));
    // Set directly, since exec() takes plain character pointers and this text is built at run
    // time.
    r.run.statement = longLine;
    r.run.analyze();
    ASSERT_EQ(r.traced.size(), 1u);
    EXPECT_EQ(r.traced[0].size(), 255u);
}
