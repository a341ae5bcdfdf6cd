// The prologue and the epilogue as scrambled record files: one record per
// statement, counts plain, text bytes XORed with the content value's low
// byte. Between them they use every statement of the language.

#include "foundation/excp/Exception.h"
#include "foundation/io/ByteFileWriter.h"
#include "foundation/io/File.h"
#include "foundation/security/ContentScramble.h"
#include "platform/text/TextCodec.h"
#include "tools/story/StoryContent.h"

#include <stdexcept>
#include <vector>

namespace storygen {

namespace {

// Keeps both scripts as lists of text lines and writes each list, in order, to a record file of
// its own. Pictures and sounds are named by the same root-relative paths that the other writers
// use, so renaming a file there means editing these lines too. Character numbers follow the order
// of the charaset lines: Kaya is set first in the prologue and smiles through charachange 1, but
// second in the epilogue, where it is charachange 2. The prologue holds two end lines, the first
// of them between linkto later and linkfrom later.
const std::vector<const char*> kPrologue = {
    "rem prologue: every statement at least once",
    "bgm sound/story_theme.wav",
    "back black",
    "shifteffect fade black true 0",
    "backchange image/bg_room.png fade true 20",
    "face image/face_kaya.ltx",
    "charaset image/chara_kaya.ltx left fit true",
    "charaset image/chara_miko.ltx right blank false 3",
    "charavisible 2 true",
    "charaeffect 2 fade true 0",
    "sentence カヤ $「はじめまして。ここは常世の入口です。しばらく歩くと、祠が見えてきます。」$ "
    "normal false false",
    "se sound/story_bell.wav",
    "sentence null $（風の音がする……）$ small true false",
    "charachange 1 image/chara_kaya_smile.ltx",
    "charaeffect 1 shake 3 2",
    "charamove 2 -4 0",
    "charamove 2 -4 0",
    "charamoveend 2 -4 0",
    "backeffect shake 4 2",
    "se sound/story_wind.ogg",
    "face null",
    "sentence ミコ $「灯が、消えかけています！+どうか、最後の祠まで……！」$ big false true",
    "sentenceclear",
    "talkareaeffect false",
    "talkareavisible true",
    "talkareavisible false",
    "talkareaeffect true",
    "linkto later",
    "sentence null とばされる normal false false",
    "end",
    "linkfrom elsewhere",
    "linkfrom later",
    "wait 300",
    "bgm sound/story_bgm.ogg",
    "se stop",
    "charaeffect 2 fade false 0",
    "break",
    "charavisibleall false",
    "charavisibleall true",
    "characlear 2",
    "characlearall",
    "back image/bg_hall.ltx",
    "shifteffect vblindr black false 0",
    "back white",
    "shifteffect crossblind white true 0",
    "shifteffect stream black false 0",
    "shifteffect vstreamr black true 0",
    "shifteffect crossstream white false 0",
    "shifteffect alphashift white true 0",
    "shifteffect valphashiftr black false 0",
    "shifteffect vcurtain black true 0",
    "shifteffect curtain black false 0",
    "back null",
    "backchange black fade true 0",
    "shifteffect non black true 0",
    "sentence null $こうして、旅が始まった。$ normal false false",
    "bgm stop",
    "end",
};

// The closing pages: the last shrine lit, a farewell, the way home. Each
// page waits for the player, as the prologue's do.
const std::vector<const char*> kEpilogue = {
    "rem epilogue: the last shrine, the lights lit again, the way home",
    "bgm sound/story_end.mid",
    "back image/bg_hall.ltx",
    "shifteffect fade black true 0",
    "sentence null "
    "$最後の祠に、千の灯がともった。+常世をさまよっていた魂たちが、+"
    "ひとつ、またひとつと空へのぼっていく。$ "
    "normal false false",
    "charaset image/chara_miko.ltx right fit false",
    "charaeffect 1 fade true 0",
    "sentence ミコ $「ありがとう、カヤ。+これで常世の灯は、もう消えません。」$ normal false false",
    "charaset image/chara_kaya.ltx left fit false",
    "charaeffect 2 fade true 0",
    "face image/face_kaya.ltx",
    "sentence カヤ $「わたしは歩いてきただけです。+泥の者たちも、やっと眠れたみたい。」$ "
    "normal false false",
    "charachange 2 image/chara_kaya_smile.ltx",
    "sentence カヤ $「……そろそろ帰ります。+待っている人がいるから。」$ normal false false",
    "face null",
    "sentence ミコ $「帰り道は、灯が照らしてくれます。+またいつでも、いらしてください。」$ "
    "normal false false",
    "charaeffect 1 fade false 0",
    "charaeffect 2 fade false 0",
    "talkareaeffect false",
    "break",
    "backchange image/bg_room.png fade true 10",
    "sentence null $目をあけると、見なれた部屋だった。+窓の外で、小さな灯がひとつゆれている。$ "
    "normal false false",
    "sentenceclear",
    "talkareaeffect false",
    "backchange black fade true 10",
    "sentence null $おわり$ normal false false",
    "shifteffect fade black false 0",
    "end",
};

// Writes one script file, handing each line to the writer as a single record in list order. A line
// that is empty or too long is refused with std::runtime_error, which reaches main and ends the
// run.
void writeScript(const std::filesystem::path& root, const char* name,
                 const std::vector<const char*>& lines) {
    const std::filesystem::path path = root / name;
    // The script directory may not exist yet in a new content root, so it is made before the
    // writer opens its file.
    std::filesystem::create_directories(path.parent_path());
    llib::io::ByteFileWriter writer(llib::io::File(llib::LString(path.string().c_str())));
    // Set before the loop so that the first record is already written with the key; a change
    // between records would leave one file with mixed keys.
    writer.stringKey = llib::security::kContentScrambleValue;
    for (const char* line : lines) {
        // An empty record would end the reader with an end-of-file error.
        const llib::LString text(line);
        // The limit is checked on the converted LString, since that is what gets written. A text
        // of exactly kBufferLimit still passes, one unit more throws.
        if (text.empty() || text.size() > llib::LString::kBufferLimit) {
            throw std::runtime_error("bad script line");
        }
        writer.write(text);
    }
    // Closing by hand lets a failure at this last step be reported instead of being left to the
    // destructor. The library's exception is turned into std::runtime_error, with its UTF-16
    // message as UTF-8, because main catches std::exception and prints what().
    try {
        writer.close();
    } catch (const llib::excp::Exception& e) {
        throw std::runtime_error(platform::utf16ToUtf8(e.getMessage()));
    }
}

} // namespace

// The two files do not depend on each other, but a failure in the prologue throws before the
// epilogue is started.
void writeScripts(const std::filesystem::path& root) {
    writeScript(root, "script/prolog_tokoyo.dat", kPrologue);
    writeScript(root, "script/epilogue_tokoyo.dat", kEpilogue);
}

} // namespace storygen
