// The device on the real SDL output: a missing output is a failed device
// creation, and the sounds read on it afterwards are silent.

#include "platform/audio/AudioDevice.h"
#include "sound/LDirectAudio.h"
#include "sound/SoundMIDI.h"
#include "sound/SoundWave.h"
#include "sound/StreamingSoundWave.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/Headless.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace soundtest {
namespace {

TEST(SoundDevice, WithoutAnOutputTheDeviceIsNotCreatedAndSoundsAreSilent) {
    testsupport::TempDir dir;
    dir.write("e.wav", wave16(pattern(4410, 2), 2, 44100));
    dir.write("m.mid", smf(2));
    platform::audio::setAudioBackend(nullptr); // the SDL output
    const AudioDriver driver("no-such-audio-driver");
    testsupport::boxes().clear();
    llib::sound::LDirectAudio device;
    EXPECT_FALSE(device.create(nullptr));
    const auto records = testsupport::boxes().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].caption, u"LDirectAudio::create()");
    EXPECT_EQ(records[0].text, u"DirectSoundインターフェースの生成に失敗しました。");
    EXPECT_FALSE(device.sound);
    EXPECT_FALSE(device.performance);

    // The sounds load as silent ones, their plays succeed, and none shows a
    // box.
    testsupport::boxes().clear();
    llib::sound::SoundWave effect;
    EXPECT_TRUE(effect.read(&device, u"e.wav", 1));
    EXPECT_TRUE(effect.play(false));
    EXPECT_FALSE(effect.isPlaying());
    llib::sound::StreamingSoundWave music;
    EXPECT_TRUE(music.read(&device, u"e.wav", 1));
    EXPECT_TRUE(music.play(true));
    EXPECT_FALSE(music.isPlaying());
    llib::sound::SoundMIDI midi;
    EXPECT_TRUE(midi.read(&device, u"m.mid", 1));
    EXPECT_TRUE(midi.play(true));
    EXPECT_FALSE(midi.isPlaying());
    EXPECT_EQ(testsupport::boxes().count(), 0u);
    testsupport::boxes().clear();
}

} // namespace
} // namespace soundtest
