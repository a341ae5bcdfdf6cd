/*
 * Feeds generated wave and Ogg files to WaveFile and OggFile and checks the format, sizes and
 * bytes that come back, together with the exact message boxes shown on the way. Files go into the
 * fixture's temporary directory and are opened by relative name. The box record is shared, so
 * tests that loop over cases clear it before each one. The last test leaves files aside and makes
 * LDirectAudio::create fail at one set-up step after another through a headless backend: the early
 * steps show a box and return false, the MIDI steps throw.
 */
#include "foundation/excp/Exception.h"
#include "sound/OggFile.h"
#include "sound/WaveFile.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/Headless.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace soundtest {
namespace {

using Boxes = std::vector<std::pair<std::u16string, std::u16string>>;

// Copies the records into plain pairs, so that one comparison covers the number of boxes, their
// order and both strings.
Boxes recorded() {
    Boxes out;
    for (const auto& r : testsupport::boxes().records()) {
        out.emplace_back(r.caption, r.text);
    }
    return out;
}

// A refused header shows two boxes: the precise reason under this caption, then the general
// kReadMmio text under kOpen.
const std::u16string kAlert = u"エラー";
const std::u16string kOpen = u"WaveFile.open()";
const std::u16string kReadMmio = u"readMMIO()に失敗しました。";

// The builder leaves out, reorders or damages one part of a valid file at a time. A refused file
// must report size 0 and a zeroed format, even in the "no data" case, whose fmt chunk is valid.
TEST_F(SoundTest, WaveHeadersAreReadOrRefusedWithTheirBoxes) {
    const std::string pcm = samples16({1, 2, 3, 4});
    struct Case {
        const char* name;
        std::string bytes;
        Boxes boxes;
        std::uint32_t size;
        std::uint16_t channels, bits;
    };
    // Four 16-bit samples make the 8 bytes expected of pcm. In "odd pad" the 3-byte junk chunk is
    // followed by a pad byte, since RIFF chunks start at even offsets; a reader that did not skip
    // it would miss the data chunk. "empty data" is accepted: size 0, but with its format kept and
    // no box.
    const Case cases[] = {
        {"plain", WaveBuilder{}.fmt(1, 2, 44100, 16).data(pcm).bytes(), {}, 8, 2, 16},
        {"lists",
         WaveBuilder{}
             .chunk("LIST", "abcd")
             .fmt(1, 2, 44100, 16)
             .chunk("LIST", "xy")
             .data(pcm)
             .bytes(),
         {},
         8,
         2,
         16},
        {"odd pad",
         WaveBuilder{}.fmt(1, 1, 22050, 8).chunk("junk", "abc").data("\x80\x81\x82").bytes(),
         {},
         3,
         1,
         8},
        {"fmt 14",
         WaveBuilder{}.fmt(1, 2, 44100, 16, 14).data(pcm).bytes(),
         {{kAlert, u"PCM_Waveフォーマットでありません。"}, {kOpen, kReadMmio}},
         0,
         0,
         0},
        {"tag 3",
         WaveBuilder{}.fmt(3, 2, 44100, 16).data(pcm).bytes(),
         {{kAlert, u"PCMフォーマットじゃないよぉ…"}, {kOpen, kReadMmio}},
         0,
         0,
         0},
        {"not riff",
         WaveBuilder{}.fmt(1, 2, 44100, 16).data(pcm).bytes("RIFX"),
         {{kAlert, u"有効なファイルでありません。"}, {kOpen, kReadMmio}},
         0,
         0,
         0},
        {"avi",
         WaveBuilder{}.fmt(1, 2, 44100, 16).data(pcm).bytes("RIFF", "AVI "),
         {{kAlert, u"有効なファイルでありません。"}, {kOpen, kReadMmio}},
         0,
         0,
         0},
        {"no fmt",
         WaveBuilder{}.data(pcm).bytes(),
         {{kAlert, u"fmtチャンクが見つかりませんでした。"}, {kOpen, kReadMmio}},
         0,
         0,
         0},
        {"no data",
         WaveBuilder{}.fmt(1, 2, 44100, 16).bytes(),
         {{u"rewindWaveFile()", u"チャンクのデータ部に進入できませんでした。"},
          {kAlert, u"ちゃんと読み込めて…ない！？"}},
         0,
         0,
         0},
        {"tiny", "RIF", {{kAlert, u"チャンク進入エラー"}, {kOpen, kReadMmio}}, 0, 0, 0},
        {"empty data", WaveBuilder{}.fmt(1, 2, 44100, 16).data("").bytes(), {}, 0, 2, 16},
    };
    for (const Case& c : cases) {
        testsupport::boxes().clear();
        dir.write("a.wav", c.bytes);
        // A new object per case, so zeros in the format cannot be hidden by values from the file
        // before.
        llib::sound::WaveFile file;
        file.open(u"a.wav");
        EXPECT_EQ(recorded(), c.boxes) << c.name;
        EXPECT_EQ(file.getSize(), c.size) << c.name;
        EXPECT_EQ(file.format.channels, c.channels) << c.name;
        EXPECT_EQ(file.format.bitsPerSample, c.bits) << c.name;
    }
}

TEST_F(SoundTest, AMissingWaveFileNamesItself) {
    llib::sound::WaveFile file;
    EXPECT_FALSE(file.open(u"sound/none.wav"));
    // A file that cannot be opened shows one box with the path as its text, and the general kOpen
    // box does not follow.
    EXPECT_EQ(recorded(), (Boxes{{u"openWaveFile().ファイルが開けません。", u"sound/none.wav"}}));
    EXPECT_EQ(file.getSize(), 0u);
    // The cast gives the null a pointer type, so the call goes to the overload for UTF-16 names.
    EXPECT_FALSE(file.open(static_cast<const char16_t*>(nullptr)));
}

TEST_F(SoundTest, WaveDataComesOutWholeInAnyPieceSizeAndAgainAfterRewind) {
    const auto values = pattern(1000, 2);
    dir.write("a.wav", wave16(values, 2, 44100));
    const std::string expected = samples16(values);
    llib::sound::WaveFile file;
    ASSERT_TRUE(file.open(u"a.wav"));
    // The data is 1000 stereo frames, 4000 bytes. Pieces of 1 and 7 bytes split samples and
    // frames, with 7 leaving a last piece of 3, and 4096 takes everything in one read.
    for (std::uint32_t piece : {1u, 7u, 4096u}) {
        // The previous pass ended at the end of the data, so without this the next one would read
        // nothing.
        ASSERT_TRUE(file.rewind());
        EXPECT_EQ(file.getSize(), expected.size());
        std::string got;
        std::vector<std::uint8_t> buffer(piece);
        std::uint32_t n = 0;
        // Reaching the end is not a failure: the call still returns true and sets n to 0, so n has
        // to end the loop. The read after the loop checks just that.
        while (file.readWaveToBuffer(buffer.data(), piece, &n) && n > 0) {
            got.append(reinterpret_cast<char*>(buffer.data()), n);
        }
        EXPECT_EQ(got, expected) << piece;
        EXPECT_TRUE(file.readWaveToBuffer(buffer.data(), piece, &n));
        EXPECT_EQ(n, 0u);
    }
}

// The size is the smaller of what the header announces and what the file holds, rounded down to
// whole frames. It is settled at open, before any data is read.
TEST_F(SoundTest, DataIsWhatTheFileHoldsOfTheAnnouncedSizeInWholeFrames) {
    struct Case {
        const char* name;
        std::string bytes;
        std::uint32_t size;
    };
    const std::string odd = samples16({1, 2, 3}) + "z"; // 7 bytes
    // With 7 bytes of data, 4-byte stereo frames leave 4, 2-byte mono frames leave 6 and 1-byte
    // frames keep all 7. The two rows with a false announcement get the 4 and 16 bytes really
    // present.
    const Case cases[] = {
        {"announces 100, holds 4",
         WaveBuilder{}.fmt(1, 1, 44100, 16).data(samples16({5, 6}), 100).bytes(), 4},
        {"60 bytes announcing 268435440",
         WaveBuilder{}.fmt(1, 2, 44100, 16).data(samples16(pattern(4, 2)), 268435440).bytes(), 16},
        {"stereo 16-bit, 7 bytes", WaveBuilder{}.fmt(1, 2, 44100, 16).data(odd).bytes(), 4},
        {"mono 16-bit, 7 bytes", WaveBuilder{}.fmt(1, 1, 44100, 16).data(odd).bytes(), 6},
        {"mono 8-bit, 7 bytes", WaveBuilder{}.fmt(1, 1, 44100, 8).data(odd).bytes(), 7},
        {"a chunk after the data",
         WaveBuilder{}.fmt(1, 1, 44100, 16).data(odd).chunk("LIST", "abcd").bytes(), 6},
    };
    for (const Case& c : cases) {
        testsupport::boxes().clear();
        dir.write("a.wav", c.bytes);
        llib::sound::WaveFile file;
        ASSERT_TRUE(file.open(u"a.wav")) << c.name;
        EXPECT_EQ(file.getSize(), c.size) << c.name;
        // Larger than any size in the table, so a single read must return all the data and stop at
        // its end by itself.
        std::vector<std::uint8_t> buffer(64);
        std::uint32_t n = 0;
        EXPECT_TRUE(file.readWaveToBuffer(buffer.data(), 64, &n)) << c.name;
        EXPECT_EQ(n, c.size) << c.name;
        EXPECT_EQ(recorded(), Boxes{}) << c.name;
    }
    // Confirms the 60 bytes in the case's name: 12 for the RIFF header, 24 for the fmt chunk, 8
    // for the data chunk's header and 16 of samples.
    EXPECT_EQ(
        WaveBuilder{}.fmt(1, 2, 44100, 16).data(samples16(pattern(4, 2)), 268435440).bytes().size(),
        60u);
}

TEST_F(SoundTest, AFileCutShortAfterItsOpenDeliversWhatExistsWithTheEofBox) {
    dir.write("a.wav",
              WaveBuilder{}.fmt(1, 1, 44100, 16).data(samples16(pattern(50000, 1))).bytes());
    llib::sound::WaveFile file;
    ASSERT_TRUE(file.open(u"a.wav"));
    EXPECT_EQ(file.getSize(), 100000u);
    // Keeps the 44 header bytes and 4 bytes of data. The cut has to come after open, because open
    // would otherwise lower the size to 4 and no read would meet an early end.
    std::filesystem::resize_file("a.wav", 44 + 4);
    std::vector<std::uint8_t> buffer(100000);
    std::uint32_t n = 0;
    EXPECT_FALSE(file.readWaveToBuffer(buffer.data(), 100000, &n));
    // What the file still held (and what the reader had buffered) comes out.
    EXPECT_GE(n, 4u);
    // The exact count depends on how much was buffered before the cut, so only its bounds are
    // checked.
    EXPECT_LT(n, 100000u);
    EXPECT_EQ(recorded(), (Boxes{{u"WaveFile::readWaveToBuffer()", u"不正なEOFが検出されました"}}));
}

TEST_F(SoundTest, OggFormatFollowsTheStream) {
    dir.write("m.ogg", ogg(pattern(11025 * 2, 1), 1, 11025));
    llib::sound::OggFile file;
    ASSERT_TRUE(file.open(u"m.ogg"));
    EXPECT_EQ(file.format.formatTag, 1);
    EXPECT_EQ(file.format.channels, 1);
    EXPECT_EQ(file.format.samplesPerSec, 11025u);
    // Output is 16-bit, so a mono frame takes 2 bytes and a second takes 11025 * 2 = 22050. The
    // stream holds 22050 frames, two seconds, which gives 44100 bytes in total.
    EXPECT_EQ(file.format.blockAlign, 2);
    EXPECT_EQ(file.format.avgBytesPerSec, 22050u);
    EXPECT_EQ(file.totalBytes, 11025u * 2 * 2);
    EXPECT_EQ(file.getSize(), file.totalBytes);
}

TEST_F(SoundTest, OggLoopsAtTheEndOrLeavesSilence) {
    dir.write("s.ogg", ogg(pattern(4410, 2), 2, 44100));
    // One plain pass serves as the reference for the other two readers. Vorbis is lossy, so the
    // decoded bytes cannot be compared with the pattern that was encoded.
    llib::sound::OggFile reference;
    ASSERT_TRUE(reference.open(u"s.ogg"));
    const std::uint32_t total = reference.totalBytes;
    std::vector<std::uint8_t> once(total);
    std::uint32_t n = 0;
    ASSERT_TRUE(reference.readWaveToBuffer(once.data(), total, &n));
    ASSERT_EQ(n, total);

    llib::sound::OggFile looping;
    ASSERT_TRUE(looping.open(u"s.ogg"));
    looping.loopAtEnd = true;
    // Three full passes and 100 bytes more make a single read wrap at the end three times and stop
    // partway through the fourth pass.
    std::vector<std::uint8_t> three(total * 3 + 100);
    ASSERT_TRUE(
        looping.readWaveToBuffer(three.data(), static_cast<std::uint32_t>(three.size()), &n));
    EXPECT_EQ(n, three.size());
    for (std::size_t i = 0; i < three.size(); ++i) {
        // Byte i must equal byte i % total of one pass, so the byte at index total is the first
        // one again. A gap or a repeated sample at the seam would shift all that follows.
        ASSERT_EQ(three[i], once[i % total]) << i;
    }

    llib::sound::OggFile plain;
    ASSERT_TRUE(plain.open(u"s.ogg"));
    // The 0xAA filling shows that the 64 bytes past the end are really overwritten with zeros. n
    // counts decoded bytes only, so it stays at total.
    std::vector<std::uint8_t> padded(total + 64, 0xAA);
    ASSERT_TRUE(plain.readWaveToBuffer(padded.data(), total + 64, &n));
    EXPECT_EQ(n, total);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), padded.begin()));
    EXPECT_TRUE(std::all_of(padded.begin() + total, padded.end(), [](auto b) { return b == 0; }));
}

// Rewinding a stream without samples yields nothing again, so a reader that loops until the buffer
// is full would never return.
TEST_F(SoundTest, AnEmptyLoopingOggStreamDoesNotSpin) {
    dir.write("e.ogg", ogg({}, 2, 44100));
    llib::sound::OggFile file;
    if (!file.open(u"e.ogg")) {
        GTEST_SKIP() << "the encoder made no readable empty stream";
    }
    file.loopAtEnd = true;
    // The buffer of ones and the 99 in n are values the call must replace, so an early return that
    // left them untouched would fail the checks.
    std::vector<std::uint8_t> buffer(4096, 1);
    std::uint32_t n = 99;
    EXPECT_TRUE(file.readWaveToBuffer(buffer.data(), 4096, &n));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(buffer[100], 0);
}

TEST_F(SoundTest, ForeignFilesAreNotOggAndShowNoBox) {
    dir.write("t.ogg", "this is text, not a stream\n");
    llib::sound::OggFile file;
    EXPECT_FALSE(file.open(u"t.ogg"));
    EXPECT_FALSE(file.open(u"missing.ogg"));
    // Neither refusal may leave part of a format behind. The box check that follows comes before
    // the null name, which does show a box.
    EXPECT_EQ(file.format.formatTag, 0);
    EXPECT_TRUE(recorded().empty());
    EXPECT_FALSE(file.open(static_cast<const char*>(nullptr)));
    EXPECT_EQ(recorded(), (Boxes{{u"OggFile.openOggFile()", u"ファイル名が指定されていません。"}}));
}

// A fault and what create should answer to it. The box table compares caption and text; the
// exception table compares text alone, with the exception's message.
struct DeviceCase {
    const char* name;
    void (*inject)(platform::audio::DeviceFaults&);
    std::u16string caption, text;
};

TEST(LDirectAudioCreate, EachStepFailsWithItsOwnBoxOrException) {
    const DeviceCase boxes[] = {
        {"device", [](auto& f) { f.create = true; }, u"LDirectAudio::create()",
         u"DirectSoundインターフェースの生成に失敗しました。"},
        {"level", [](auto& f) { f.cooperativeLevel = true; }, u"LDirectAudio::create()",
         u"協調レベルの設定に失敗しました。"},
        {"primary", [](auto& f) { f.primaryBuffer = true; }, u"LDirectAudio::setPrimaryBuffer()",
         u"プライマリバッファの生成に失敗しました。"},
        {"format", [](auto& f) { f.primaryFormat = true; }, u"LDirectAudio::setPrimaryBuffer()",
         u"フォーマットの設定に失敗しました。"},
    };
    platform::audio::HeadlessAudioBackend backend;
    platform::audio::setAudioBackend(&backend);
    for (const DeviceCase& c : boxes) {
        backend.faults = {};
        c.inject(backend.faults);
        testsupport::boxes().clear();
        llib::sound::LDirectAudio device;
        EXPECT_FALSE(device.create(nullptr)) << c.name;
        const auto got = recorded();
        // Guards the access to got[0]. Only the first box is compared, so further boxes from the
        // callers of the failed step are allowed.
        ASSERT_FALSE(got.empty()) << c.name;
        EXPECT_EQ(got[0], std::make_pair(c.caption, c.text)) << c.name;
        // A failure in the wave set-up must leave the MIDI performance uncreated.
        EXPECT_FALSE(device.performance) << c.name;
    }
    // These faults hit the MIDI set-up, which reports by exception and not by box and return
    // value.
    const DeviceCase throws[] = {
        {"loader", [](auto& f) { f.midiLoader = true; }, u"",
         u"LDirectMusic::initializeDirectMusic()内で、ローダーの生成ができませんでした。"},
        {"performance", [](auto& f) { f.midiPerformance = true; }, u"",
         u"LDirectMusic::initializeDirectMusic()内で、パフォーマンスの生成ができませんでした。"},
        {"init", [](auto& f) { f.midiInit = true; }, u"",
         u"LDirectMusic::initializeDirectMusic()内で、パフォーマンスの初期化ができませんでした。"},
    };
    for (const DeviceCase& c : throws) {
        backend.faults = {};
        c.inject(backend.faults);
        llib::sound::LDirectAudio device;
        try {
            device.create(nullptr);
            // Reached only when create returns normally, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.name;
        } catch (const llib::excp::Exception& e) {
            EXPECT_EQ(e.getMessage(), c.text) << c.name;
        }
    }
    // The backend is a local of this test, so it is unregistered before it goes out of scope.
    platform::audio::setAudioBackend(nullptr);
    testsupport::boxes().clear();
}

} // namespace
} // namespace soundtest
