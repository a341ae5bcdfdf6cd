/*
 * Checks the volume law and the sounds held whole in buffers, WAVE and Ogg, on the headless
 * device. render() moves the sounds on by hand: a frame of 16-bit stereo takes a play cursor 4
 * bytes further, so positions can be compared exactly. WAVE output is also compared with
 * pattern(); Ogg is lossy, so its tests look at cursors and flags instead. Failures are read back
 * from the message boxes, which the base setup leaves empty.
 */
#include "sound/SoundWave.h"

#include "platform/audio/SoundBuffer.h"
#include "platform/random/Random.h"
#include "sound/SoundOgg.h"
#include "sound/VolumeLaw.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/Headless.h"

#include <cstring>
#include <gtest/gtest.h>

namespace soundtest {
namespace {

using llib::sound::SoundOgg;
using llib::sound::SoundWave;

// From 90 percent up nothing is taken off, and zero or less gives the floor of -10000; 50 percent
// is -600, or 6 dB down.
TEST(VolumeLaw, PercentToHundredthsOfADecibel) {
    const std::pair<int, int> cases[] = {
        {-5, -10000}, {0, -10000}, {1, -4000}, {2, -3300}, {5, -2600}, {10, -2000}, {25, -1200},
        {50, -600},   {75, -200},  {90, 0},    {99, 0},    {100, 0},   {150, 0}};
    for (const auto& [percent, attenuation] : cases) {
        EXPECT_EQ(llib::sound::toAttenuation(percent), attenuation) << percent;
    }
}

std::uint32_t cursorOf(SoundWave& sound) {
    std::uint32_t play = 0;
    // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(sound.getBuffer()->getCurrentPosition(&play, nullptr), platform::audio::kOk);
    return play;
}

class InMemory : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        dir.write("e.wav", wave16(pattern(1000, 2), 2, 44100));
        dir.write("e.ogg", ogg(pattern(2000, 2), 2, 44100));
    }
};

// stop() keeps the cursor, so the next play goes on from there; a play during playback is refused
// and changes nothing.
TEST_F(InMemory, AWaveSoundIsNotRestartedWhilePlayingAndResumesAfterStop) {
    SoundWave sound;
    ASSERT_TRUE(sound.read(&device, u"e.wav", 1));
    ASSERT_TRUE(sound.play(false));
    const auto first = render(100);
    EXPECT_EQ(first[0], pattern(1, 2)[0]);
    EXPECT_FALSE(sound.play(false));
    EXPECT_EQ(cursorOf(sound), 400u);
    EXPECT_TRUE(sound.stop());
    EXPECT_EQ(cursorOf(sound), 400u);
    ASSERT_TRUE(sound.play(false));
    const auto next = render(1);
    // Frame 100, left channel: 100 * 7 - 10000 = -9300, the sample right after the 100 frames
    // already heard.
    EXPECT_EQ(next[0], pattern(101, 2)[200]);
    // To the end: the sound stops by itself and the next play starts over.
    render(1000);
    // 101 of the 1000 frames had been heard, so the 899 left ended within that render.
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(cursorOf(sound), 0u);
    EXPECT_TRUE(sound.play(false));
    EXPECT_EQ(render(1)[0], pattern(1, 2)[0]);
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

// The second pause() goes on from the kept cursor, 10 frames * 4 bytes = 40; going back to 0 takes
// reset().
TEST_F(InMemory, PauseTogglesAndResetRewinds) {
    SoundWave sound;
    ASSERT_TRUE(sound.read(&device, u"e.wav", 1));
    ASSERT_TRUE(sound.play(true));
    render(10);
    EXPECT_TRUE(sound.pause());
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_TRUE(sound.pause());
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_EQ(cursorOf(sound), 40u);
    EXPECT_TRUE(sound.stop());
    EXPECT_TRUE(sound.reset());
    EXPECT_EQ(cursorOf(sound), 0u);
}

TEST_F(InMemory, VolumeZeroPlaysNothingAndVolumesAreClamped) {
    SoundWave sound;
    ASSERT_TRUE(sound.read(&device, u"e.wav", 1));
    sound.setVolume(-5);
    EXPECT_EQ(sound.getVolume(), 0);
    // Starts at 1, which neither check expects, so a call that writes nothing shows.
    std::int32_t attenuation = 1;
    ASSERT_EQ(sound.getBuffer()->getVolume(attenuation), platform::audio::kOk);
    EXPECT_EQ(attenuation, -10000);
    // At volume zero play() reports success but starts nothing.
    EXPECT_TRUE(sound.play(false));
    EXPECT_FALSE(sound.isPlaying());
    sound.setVolume(150);
    EXPECT_EQ(sound.getVolume(), 100);
    ASSERT_EQ(sound.getBuffer()->getVolume(attenuation), platform::audio::kOk);
    EXPECT_EQ(attenuation, 0);
    sound.setPan(-30);
    EXPECT_EQ(sound.getPan(), -3000);
}

// Where SoundWave refuses a second play, SoundOgg accepts it and leaves the cursor at 100 * 4 =
// 400, not rewound.
TEST_F(InMemory, AnOggSoundGoesOnPlayingWhenPlayedAgain) {
    SoundOgg sound;
    ASSERT_TRUE(sound.read(&device, u"e.ogg", 1));
    ASSERT_TRUE(sound.play(false));
    render(100);
    EXPECT_TRUE(sound.play(false));
    EXPECT_EQ(cursorOf(sound), 400u);
}

TEST_F(InMemory, WithTwoBuffersPlayingTheNextPlayDrawsOneAtRandom) {
    // Only the third and fourth plays draw: a free buffer is taken without a number. The 2000
    // frames outlast the 20 rendered, so both buffers are still playing by then.
    platform::ScriptedCrtRandom random;
    random.push(3); // 3 % 2 = 1: the second buffer
    random.push(2); // 2 % 2 = 0: the first
    platform::setCrtRandom(&random);
    SoundOgg sound;
    ASSERT_TRUE(sound.read(&device, u"e.ogg", 2));
    ASSERT_TRUE(sound.play(false)); // the first free buffer: the first
    render(10);
    EXPECT_EQ(cursorOf(sound), 40u);
    ASSERT_TRUE(sound.play(false)); // the second
    render(10);
    EXPECT_EQ(cursorOf(sound), 80u);
    // Both play: the drawn buffer takes the new (looping) flags.
    auto firstLoops = [&] {
        std::uint32_t status = 0;
        EXPECT_EQ(sound.getBuffer()->getStatus(status), platform::audio::kOk);
        return (status & platform::audio::kStatusLooping) != 0;
    };
    ASSERT_TRUE(sound.play(true));
    // The draw of 1 went to the second buffer, so the first loops only after the draw of 0.
    EXPECT_FALSE(firstLoops());
    ASSERT_TRUE(sound.play(true));
    EXPECT_TRUE(firstLoops());
    // random is local, so it is taken out before it goes.
    platform::setCrtRandom(nullptr);
}

TEST_F(InMemory, AHeaderClaimingMoreThanTheFileSizesTheBufferByTheFile) {
    // 60 bytes that announce 268,435,440 data bytes.
    const auto values = pattern(4, 2);
    dir.write("s.wav",
              WaveBuilder{}.fmt(1, 2, 44100, 16).data(samples16(values), 268435440).bytes());
    SoundWave sound;
    ASSERT_TRUE(sound.read(&device, u"s.wav", 1));
    EXPECT_EQ(sound.getBuffer()->bytes(), 16u);
    EXPECT_EQ(testsupport::boxes().count(), 0u);
    ASSERT_TRUE(sound.play(false));
    // Two frames more than the four in the buffer, so the ninth sample shows the silence after the
    // end.
    const auto out = render(6);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(out[i], values[i]) << i;
    }
    EXPECT_EQ(out[8], 0);
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(InMemory, AFailedLoadShowsItsBoxesAndEveryPlayTwoMore) {
    SoundWave sound;
    EXPECT_FALSE(sound.read(&device, u"sound/none.wav", 1));
    auto records = testsupport::boxes().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].caption, u"openWaveFile().ファイルが開けません。");
    EXPECT_EQ(records[1].caption, u"SoundWave.read()");
    EXPECT_EQ(records[1].text, u"WaveFileを読み込めませんでした。");
    testsupport::boxes().clear();
    // The playing state is asked for on the way, so the missing buffer shows a box there and
    // another from play() itself.
    EXPECT_FALSE(sound.play(false));
    records = testsupport::boxes().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].caption, u"SoundWave::isPlaying()");
    EXPECT_EQ(records[1].caption, u"SoundWave::play()");
    EXPECT_EQ(records[1].text, u"バッファーにデータがありません。");

    testsupport::boxes().clear();
    SoundOgg ogg;
    EXPECT_FALSE(ogg.read(&device, u"sound/none.ogg", 1));
    EXPECT_EQ(testsupport::boxes().count(), 1u);
    EXPECT_EQ(testsupport::boxes().records()[0].text, u"OggFileを読み込めませんでした。");
}

TEST_F(InMemory, ALostBufferIsRestoredAndRefilledBeforeItPlays) {
    SoundWave sound;
    ASSERT_TRUE(sound.read(&device, u"e.wav", 1));
    // With the memory lost, the file's samples have to be put back before frame 0 can read -10000
    // again.
    sound.getBuffer()->forceLost(2);
    ASSERT_TRUE(sound.play(false));
    EXPECT_EQ(render(1)[0], pattern(1, 2)[0]);
}

TEST_F(InMemory, PlayFailuresAppendTheCodesText) {
    SoundWave sound;
    ASSERT_TRUE(sound.read(&device, u"e.wav", 1));
    device.sound->mixer().faults().play = true;
    EXPECT_FALSE(sound.play(false));
    device.sound->mixer().faults().play = false;
    ASSERT_EQ(testsupport::boxes().count(), 1u);
    EXPECT_EQ(testsupport::boxes().records()[0].text,
              u"Play()に失敗しました。：DSERR_INVALIDCALL("
              u"このオブジェクトの現在の状態では、この関数は有効ではありません。)");
}

// No data bytes stand behind the claim of 0x10000000, so sizing by the file leaves nothing to
// load: one box, and no buffer stays on the mixer.
TEST_F(InMemory, AnOversizedHeaderWithoutDataLoadsNothing) {
    dir.write("big.wav", WaveBuilder{}.fmt(1, 2, 44100, 16).data("", 0x10000000).bytes());
    SoundWave sound;
    EXPECT_FALSE(sound.read(&device, u"big.wav", 1));
    const auto records = testsupport::boxes().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, u"WaveFileを読み込めませんでした。");
    EXPECT_EQ(device.sound->mixer().bufferCount(), 0u);
}

} // namespace
} // namespace soundtest
