#include "sound/SoundMIDI.h"

#include "foundation/excp/Exception.h"
#include "platform/midi/MidiSegment.h"
#include "platform/midi/MidiSynth.h"
#include "tests/sound/SoundFixtures.h"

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

TEST_F(Midi, ANonLoopingSegmentEnds) {
    SoundMIDI music;
    ASSERT_TRUE(music.read(&device, u"herb.mid", 1));
    ASSERT_TRUE(music.play(false));
    EXPECT_TRUE(music.isPlaying());
    peak(44100);
    EXPECT_TRUE(music.isPlaying());
    peak(44100 * 2);
    // The synthesiser's player keeps a grace period of two seconds after
    // the last event for notes to die away.
    peak(44100 * 2);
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
    SoundMIDI music;
    ASSERT_TRUE(music.read(&device, u"herb.mid", 1));
    ASSERT_TRUE(music.play(true));
    render(44100);
    EXPECT_TRUE(music.pause());
    EXPECT_FALSE(music.isPlaying());
    const int seek = music.getSavedSeek();
    EXPECT_GT(seek, 700);
    EXPECT_LT(seek, 1300);
    EXPECT_TRUE(music.pause());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.getSavedSeek(), 0);
    peak(44100 * 3);
    EXPECT_TRUE(music.isPlaying());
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
    EXPECT_FALSE(music.read(&bare, u"herb.mid", 1));
    EXPECT_FALSE(music.isPlaying());
    music.setVolume(50);
    EXPECT_TRUE(music.stop());
    EXPECT_THROW(music.play(false), llib::excp::Exception);
}

} // namespace
} // namespace soundtest
