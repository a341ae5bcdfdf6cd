#include "sound/SoundMIDI.h"

#include "foundation/excp/Exception.h"
#include "platform/midi/MidiSegment.h"
#include "platform/midi/MidiSynth.h"
#include "tests/sound/SoundFixtures.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace soundtest {
namespace {

using llib::sound::SoundMIDI;

class Midi : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        if (!std::filesystem::exists(platform::midi::kDefaultSoundFont)) {
            GTEST_SKIP() << "the General MIDI soundfont (timgm6mb-soundfont) is not installed";
        }
        dir.write("herb.mid", smf(4)); // four beats at 120 bpm: 2 s
    }

    // Peak absolute sample over `frames` frames.
    int peak(std::size_t frames) {
        int best = 0;
        for (std::size_t done = 0; done < frames; done += 4410) {
            for (std::int16_t s : render(4410)) {
                best = std::max(best, std::abs(static_cast<int>(s)));
            }
        }
        return best;
    }
};

TEST_F(Midi, PlaysAtOnceLoopsAndStops) {
    SoundMIDI music;
    ASSERT_TRUE(music.read(&device, u"herb.mid", 1));
    EXPECT_TRUE(music.isDownloaded());
    ASSERT_TRUE(music.play(true));
    EXPECT_TRUE(music.isPlaying()); // no latency window
    EXPECT_GT(peak(44100), 100);
    peak(44100 * 2); // past the end of the first pass
    EXPECT_TRUE(music.isPlaying());
    EXPECT_GT(peak(44100 / 2), 100);
    EXPECT_TRUE(music.stop());
    EXPECT_FALSE(music.isPlaying());
    render(4410);
    EXPECT_EQ(peak(4410), 0);
}

TEST_F(Midi, ANonLoopingSegmentEndsAtItsLastTick) {
    SoundMIDI music;
    ASSERT_TRUE(music.read(&device, u"herb.mid", 1));
    ASSERT_TRUE(music.play(false));
    EXPECT_TRUE(music.isPlaying());
    render(44100 * 19 / 10);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NEAR(device.performance->currentTick(), 1824, 1);
    render(44100 * 2 / 10);
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(Midi, VolumeIsTheMasterVolumeAndZeroPlaysNothing) {
    SoundMIDI music;
    ASSERT_TRUE(music.read(&device, u"herb.mid", 1));
    music.setVolume(50);
    EXPECT_EQ(device.performance->masterVolume(), -600);
    music.setVolume(0);
    EXPECT_EQ(device.performance->masterVolume(), -10000);
    EXPECT_TRUE(music.play(true));
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(Midi, StopOnOneMusicStopsAnother) {
    dir.write("other.mid", smf(8));
    SoundMIDI a, b;
    ASSERT_TRUE(a.read(&device, u"herb.mid", 1));
    ASSERT_TRUE(b.read(&device, u"other.mid", 1));
    ASSERT_TRUE(a.play(true));
    ASSERT_TRUE(b.play(true)); // replaces a
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    render(4410);
    ASSERT_TRUE(a.play(true));
    EXPECT_TRUE(b.stop()); // b is not playing: nothing happens
    EXPECT_TRUE(a.isPlaying());
    ASSERT_TRUE(b.play(true));
    EXPECT_TRUE(b.stop());
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(Midi, PauseTwiceResumesFromTheStoredPositionStillLooping) {
    // 480 ticks a quarter at 120 bpm: 960 ticks a second, 1920 in a pass.
    SoundMIDI music;
    ASSERT_TRUE(music.read(&device, u"herb.mid", 1));
    ASSERT_TRUE(music.play(true));
    render(44100);
    EXPECT_TRUE(music.pause());
    EXPECT_FALSE(music.isPlaying());
    EXPECT_NEAR(music.getSavedSeek(), 960, 1);
    render(44100); // paused: the position stays
    EXPECT_TRUE(music.pause());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.getSavedSeek(), 0);
    EXPECT_NEAR(device.performance->currentTick(), 960, 1);
    // The third beat's note starts at tick 960: it sounds at once.
    EXPECT_GT(peak(4410), 100);
    render(44100 * 4 / 10);
    EXPECT_NEAR(device.performance->currentTick(), 960 + 480, 1);
    // Past the end it goes round again from tick 0: still looping.
    render(44100 * 3 / 4);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NEAR(device.performance->currentTick(), 240, 1);
}

// General MIDI music at volume 100 sits near the level of the other music
// (the sample Ogg music has an RMS of about -15 dBFS): a cheaper or
// different synthesiser setting must not make it quieter unnoticed.
TEST_F(Midi, GeneralMidiMusicSitsNearTheOtherMusicsLevel) {
    dir.write("song.mid", gmSong());
    SoundMIDI music;
    ASSERT_TRUE(music.read(&device, u"song.mid", 1));
    ASSERT_TRUE(music.play(true));
    const auto out = render(44100 * 4);
    double sum = 0.0;
    std::size_t clipped = 0;
    for (std::int16_t s : out) {
        sum += static_cast<double>(s) * s;
        clipped += (s == 32767 || s == -32768) ? 1 : 0;
    }
    const double dbfs = 20.0 * std::log10(std::sqrt(sum / out.size()) / 32768.0);
    EXPECT_GT(dbfs, -20.0) << "quieter than the other music";
    EXPECT_LT(dbfs, -11.0) << "louder than the other music";
    EXPECT_LT(clipped, out.size() / 1000);
}

TEST_F(Midi, MissingAndBrokenFilesThrowNotFound) {
    std::string truncated = smf(4);
    truncated.resize(truncated.size() - 5);
    dir.write("cut.mid", truncated);
    for (const char16_t* path : {u"sound/none.mid", u"cut.mid"}) {
        SoundMIDI music;
        try {
            music.read(&device, path, 1);
            ADD_FAILURE() << "no exception";
        } catch (const llib::excp::FileNotFoundException& e) {
            const llib::LString tail = llib::LString(u"：").append(path);
            EXPECT_TRUE(e.getMessage().size() >= tail.size() &&
                        e.getMessage().substr(e.getMessage().size() - tail.size()) == tail);
        }
    }
}

TEST_F(Midi, AFailedMarkingThrows) {
    device.loader->failMarking = true;
    SoundMIDI music;
    try {
        music.read(&device, u"herb.mid", 1);
        ADD_FAILURE() << "no exception";
    } catch (const llib::excp::Exception& e) {
        EXPECT_EQ(e.getMessage(), u"セグメントにパラメータを設定できませんでした。");
    }
}

TEST_F(Midi, WithoutInstrumentsPlayThrows) {
    device.performance->setSoundFontPath("/nonexistent/none.sf2");
    SoundMIDI music;
    ASSERT_TRUE(music.read(&device, u"herb.mid", 1));
    EXPECT_FALSE(music.isDownloaded());
    EXPECT_TRUE(music.pause()); // nothing to pause
    try {
        music.play(true);
        ADD_FAILURE() << "no exception";
    } catch (const llib::excp::Exception& e) {
        EXPECT_EQ(e.getMessage(), u"MIDIがダウンロードできていません。");
    }
}

TEST_F(Midi, WithoutTheMidiSideNothingIsUsed) {
    llib::sound::LDirectAudio bare; // never created: no loader, no performance
    SoundMIDI music;
    EXPECT_TRUE(music.read(&bare, u"herb.mid", 1)); // a silent sound
    EXPECT_FALSE(music.isPlaying());
    music.setVolume(50);
    EXPECT_TRUE(music.stop());
    // A device that is not there makes the music silent, not an error.
    EXPECT_TRUE(music.play(false));
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(music.pause());
}

} // namespace
} // namespace soundtest
