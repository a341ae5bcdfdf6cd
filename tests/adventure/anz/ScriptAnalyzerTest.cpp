/*
 * Tests the pass over a script that queues its statements in lower case and loads the pictures,
 * sounds and music they name before the scene runs. Each test builds a fixture, writes a script as
 * keyed records or as plain text, runs the reader on it and then looks at the queue, the caches
 * and the requested sounds.
 */
#include "adventure/anz/ScriptAnalyzer.h"

#include "foundation/excp/Exception.h"
#include "foundation/io/ByteFileWriter.h"
#include "foundation/security/PasswordStore.h"
#include "platform/text/TextCodec.h"
#include "tests/adventure/support/AdvTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <vector>

using namespace lae::adv;
using llib::LString;

namespace {

// Used for both the stored "dat" entry and the writer's key; the two have to agree for the records
// to be read back.
constexpr std::int32_t kValue = 0x1234567B;

// The reader is given the addresses of the other members, so a fixture has to stay where it was
// built. Being declared last, the reader is destroyed before them.
struct PrePass {
    testsupport::TempDir dir;
    advtest::FakeSoundSource sounds;
    llib::dxt::material::TextureCache faces;
    llib::dxt::material::TextureCache charas;
    llib::util::StringMap<llib::sound::ISound> se;
    llib::util::StringMap<llib::sound::ISound> bgm;
    llib::util::Queue<LString> queue;
    anz::ScriptAnalyzer reader;

    PrePass() {
        llib::security::PasswordStore::put("dat", kValue);
        reader.device = advtest::device();
        reader.soundManager = &sounds;
        reader.faceCache = &faces;
        reader.charaCache = &charas;
        reader.seMap = &se;
        reader.bgmMap = &bgm;
        reader.statementQueue = &queue;
        dir.write("image/face.png", advtest::pngBytes(192, 192));
        dir.write("image/chara.png", advtest::pngBytes(320, 560));
        dir.write("image/smile.png", advtest::pngBytes(256, 560));
    }
    void writeRecords(const std::string& name, const std::vector<LString>& lines) {
        llib::io::ByteFileWriter writer(llib::io::File(LString(name.c_str())));
        writer.stringKey = kValue;
        for (const LString& line : lines) {
            writer.write(line);
        }
        writer.close();
    }
    void run(const std::string& name) {
        reader.setFile(LString(name.c_str()));
        reader.analyze();
    }
    std::vector<LString> queued() const { return {queue.begin(), queue.end()}; }
    // Returns a plain text when nothing is thrown, so a missing failure shows up as a readable
    // mismatch.
    std::string message(const std::string& name) {
        try {
            run(name);
        } catch (const llib::excp::Exception& e) {
            return platform::utf16ToUtf8(e.getMessage());
        }
        return "no exception";
    }
};

} // namespace

TEST(ScriptAnalyzerTest, QueuesLowerCaseLinesAndPreloads) {
    PrePass p;
    p.writeRecords("Script.DAT", {
                                     u"BGM Sound/A.OGG",
                                     u"bgm sound/a.ogg",
                                     u"bgm stop",
                                     u"se sound/bell.wav",
                                     u"face null",
                                     u"face image/face.png",
                                     u"charaset(image/chara.png) left fit true",
                                     u"charachange 1 image/smile.png",
                                     u"back image/none.png",
                                     u"sentence カヤ $「こんにちは、ＡＢＣ」$ normal false false",
                                 });
    // Written in lower case because the record's "Sound/A.OGG" is looked up after lowering. There
    // is no image/none.png, yet the run has to succeed: a back statement is not loaded in this
    // pass.
    p.dir.write("sound/a.ogg", "x");
    p.run("Script.DAT");
    const std::vector<LString> lines = p.queued();
    // Ten records give ten entries: the repeated music is loaded once but stays queued twice.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], u"bgm sound/a.ogg");
    EXPECT_EQ(lines[6], u"charaset(image/chara.png) left fit true");
    // Lower-casing has to leave the full-width letters alone.
    EXPECT_EQ(lines[9], u"sentence カヤ $「こんにちは、ＡＢＣ」$ normal false false");
    EXPECT_EQ(p.sounds.requests, (std::vector<std::u16string>{u"sound/a.ogg", u"sound/bell.wav"}))
        << "the same music is asked for once; stop loads nothing";
    EXPECT_TRUE(p.bgm.containsKey(u"sound/a.ogg"));
    EXPECT_TRUE(p.se.containsKey(u"sound/bell.wav"));
    EXPECT_EQ(p.faces.size(), 1u) << "null loads nothing";
    EXPECT_TRUE(p.charas.contains(u"image/chara.png")) << "parentheses split words here";
    EXPECT_TRUE(p.charas.contains(u"image/smile.png")) << "charachange loads its second token";
}

TEST(ScriptAnalyzerTest, SkipsEmptyRecordsAndReadsCp932Text) {
    PrePass p;
    // CR LF lines in code page 932; "～" is 0x8160 there.
    const std::string text = "rem \x81\x60\r\n\r\nBREAK\r\n";
    p.dir.write("story.txt", text);
    p.run("story.txt");
    // Code page 932 maps 0x8160 to the full-width tilde, where strict Shift_JIS gives a wave dash.
    // The blank middle line leaves no entry.
    EXPECT_EQ(p.queued(), (std::vector<LString>{u"rem ～", u"break"}));
}

TEST(ScriptAnalyzerTest, FailuresAndTheirTexts) {
    struct Case {
        std::vector<LString> lines;
        std::string expected;
    };
    // The failing statement is last in each case. A record of three spaces is not empty, so it is
    // queued and then fails for want of a first word.
    const std::vector<Case> cases = {
        {{u"bgm sound/a.mp3"}, "BGMファイルが存在しません。：sound/a.mp3"},
        {{u"se sound/a.mid"}, "SEファイルが存在しません。：sound/a.mid"},
        {{u"face image/missing.png"}, "フェイスファイルが存在しません。：image/missing.png"},
        {{u"charaset image/missing.png left fit true"},
         "立ち絵ファイルが存在しません。：image/missing.png"},
        {{u"rem ok", u"   "}, "NoSuchElementException::値が取得できません。"},
        {{u"bgm"}, "NoSuchElementException::値が取得できません。"},
    };
    for (const Case& c : cases) {
        PrePass p;
        p.writeRecords("s.dat", c.lines);
        EXPECT_EQ(p.message("s.dat"), c.expected);
        // The failing line counts too: it is queued before its words are examined.
        EXPECT_EQ(p.queue.size(), c.lines.size()) << "lines read before the failure stay queued";
    }
    PrePass p;
    EXPECT_EQ(p.message("missing.dat"), "ファイルが存在しません。：missing.dat");
    // The file has to exist so that its extension is what fails; the message shows the name
    // lowered.
    p.dir.write("Story.XYZ", "x");
    EXPECT_EQ(p.message("Story.XYZ"), "ファイルが対応していません。：story.xyz");
}

TEST(ScriptAnalyzerTest, OverlongTextLineEndsTheReadWithAnError) {
    PrePass p;
    // The 1100 letters exceed what the reader takes as one line. The break after them must not be
    // queued, while the line before them stays.
    p.dir.write("long.txt", "rem ok\r\n" + std::string(1100, 'a') + "\r\nbreak\r\n");
    try {
        p.run("long.txt");
        ADD_FAILURE() << "an over-long line must fail";
    } catch (const llib::excp::IOException&) {
    }
    EXPECT_EQ(p.queued(), (std::vector<LString>{u"rem ok"}));
}
