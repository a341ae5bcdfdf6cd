/*
 * Plays WAVE and Ogg streams through a headless mixer and compares what comes out with the pattern
 * written to the file or, for Ogg, with the decoder's own output. The fixture renders in small
 * blocks and brings refilling up to date after each one: renderWave waits for the sound's worker
 * to handle its notifications, while renderOgg calls refillStep itself. A sound has to be read and
 * then played before these helpers can drive it. File lengths are chosen against the three-second
 * stream buffer, so that refills and loop seams fall inside the compared range. The failure tests
 * look at the recorded message boxes instead.
 */
#include "platform/audio/SoundBuffer.h"
#include "sound/OggFile.h"
#include "sound/StreamingSoundOgg.h"
#include "sound/StreamingSoundWave.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/Headless.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace soundtest {
namespace {

using llib::sound::StreamingSoundOgg;
using llib::sound::StreamingSoundWave;

// Far shorter than a part, which is 8268 frames at 44100 Hz, so one block crosses at most one
// notification and the worker has to catch up by no more than one part before the next block.
constexpr std::size_t kBlock = 1024;

TEST(StreamSizes, PartsAndHalvesAreWholeFrames) {
    struct Case {
        std::uint32_t rate;
        std::uint16_t align;
        std::uint32_t part, half;
    };
    // The expected sizes come from a three-second buffer: a half is 1.5 seconds and a part one
    // sixteenth of the whole, each rounded down to whole frames. At 11025 Hz with 4-byte frames,
    // 1.5 seconds are 66150 bytes, cut to 66148, and 132300 / 16 = 8268.75 becomes 8268.
    const Case cases[] = {{44100, 4, 33072, 264600}, {22050, 4, 16536, 132300},
                          {22050, 1, 4134, 33075},   {8000, 1, 1500, 12000},
                          {11025, 2, 4134, 33074},   {11025, 4, 8268, 66148}};
    for (const Case& c : cases) {
        EXPECT_EQ(StreamingSoundWave::partBytesFor(c.rate, c.align), c.part) << c.rate;
        EXPECT_EQ(16 * StreamingSoundWave::partBytesFor(c.rate, c.align) % c.align, 0u);
        EXPECT_EQ(StreamingSoundOgg::halfBytesFor(c.rate * c.align, c.align), c.half) << c.rate;
    }
}

class Streams : public SoundTest {
protected:
    // Renders block by block, letting the WAVE worker handle every
    // notification before the next block; answers the left channel.
    std::vector<std::int16_t> renderWave(StreamingSoundWave& sound, std::size_t frames,
                                         std::vector<std::int16_t>* right = nullptr) {
        std::vector<std::int16_t> left;
        const std::size_t partFrames =
            sound.getPartBytes() / sound.getBuffer()->format().blockAlign;
        // Whole blocks are rendered, so the result can be longer than asked for; the tests loop to
        // left.size() or to their own frame count.
        for (std::size_t done = 0; done < frames; done += kBlock) {
            // Asked before rendering, because the sound may stop inside the block; a block it
            // started still counts in full.
            const bool playing = sound.isPlaying();
            const auto out = render(kBlock);
            for (std::size_t i = 0; i < kBlock; ++i) {
                left.push_back(out[2 * i]);
                if (right != nullptr) {
                    right->push_back(out[2 * i + 1]);
                }
            }
            consumed += playing ? kBlock : 0;
            // After 8 blocks, 8192 / 8268 = 0 notifications are due; after 9 blocks, 9216 / 8268 =
            // 1. This works because output frames and file frames match one to one at 44100 Hz.
            waitFor(sound, consumed / partFrames);
        }
        return left;
    }

    // Polls until the worker has caught up, for ten seconds at most, so a stuck worker fails the
    // test instead of hanging it. It is a void function because ASSERT_GE can only return from
    // one; the caller goes on rendering after a failure.
    void waitFor(StreamingSoundWave& sound, std::uint64_t expected) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sound.handledNotifications() < expected &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_GE(sound.handledNotifications(), expected);
    }

    // Answers both channels interleaved, unlike renderWave. Stepping the refill here, once per
    // block, ties it to a fixed place in the output; a half of 1.5 seconds spans about 65 blocks
    // at 44100 Hz, so a step comes well before the next half is needed.
    std::vector<std::int16_t> renderOgg(StreamingSoundOgg& sound, std::size_t frames) {
        std::vector<std::int16_t> out;
        for (std::size_t done = 0; done < frames; done += kBlock) {
            const auto block = render(kBlock);
            out.insert(out.end(), block.begin(), block.end());
            sound.refillStep();
        }
        return out;
    }

    // The decoded stream, repeated, as interleaved samples.
    std::vector<std::int16_t> decoded(const char* name, std::size_t frames, bool loop) {
        // The reference is decoded rather than taken from pattern(), since Vorbis is lossy and the
        // samples do not come back exactly.
        llib::sound::OggFile file;
        EXPECT_TRUE(file.open(name));
        file.loopAtEnd = loop;
        std::vector<std::int16_t> out(frames * file.format.channels);
        std::uint32_t n = 0;
        // The read is counted in bytes and each sample has two, hence size() * 2.
        EXPECT_TRUE(file.readWaveToBuffer(reinterpret_cast<std::uint8_t*>(out.data()),
                                          static_cast<std::uint32_t>(out.size() * 2), &n));
        return out;
    }

    // Frames played so far, added up over every renderWave call of a test; it has to go back to 0
    // when a new sound is used or one restarts, or waitFor would expect notifications that never
    // come.
    std::uint64_t consumed = 0;
};

TEST_F(Streams, ANonLoopingWaveStreamPlaysTheWholeFileAndThenStops) {
    // A little over five seconds, so the three-second buffer has to be refilled, and 123 extra
    // frames so that the end does not fall on a part boundary.
    const std::size_t frames = 44100 * 5 + 123;
    const auto values = pattern(frames, 2);
    dir.write("m.wav", wave16(values, 2, 44100));
    StreamingSoundWave sound;
    ASSERT_TRUE(sound.read(&device, u"m.wav", 1));
    // Sixteen parts of 33072 bytes, slightly less than three full seconds (529200).
    EXPECT_EQ(sound.getBufferBytes(), 529152u);
    ASSERT_TRUE(sound.play(false));
    std::vector<std::int16_t> right;
    // Three more parts of 8268 frames give the stream time to run out and stop, and give the
    // silence check below something to look at.
    const auto left = renderWave(sound, frames + 3 * 8268, &right);
    EXPECT_FALSE(sound.isPlaying());
    for (std::size_t i = 0; i < frames; ++i) {
        ASSERT_EQ(left[i], values[2 * i]) << i;
        ASSERT_EQ(right[i], values[2 * i + 1]) << i;
    }
    for (std::size_t i = frames; i < left.size(); ++i) {
        ASSERT_EQ(left[i], 0) << i;
    }
    EXPECT_GE(consumed, frames);
    // The stop may come up to one part after the last frame, and counting whole blocks can add
    // nearly one block more.
    EXPECT_LT(consumed, frames + 8268 + kBlock);
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

// One second of sound in a three-second buffer: a single filling already holds several passes, so
// the loop seam lies inside the written data and not only between refills.
TEST_F(Streams, ALoopingWaveStreamRepeatsAShortFile) {
    const std::size_t frames = 44100;
    const auto values = pattern(frames, 2);
    dir.write("m.wav", wave16(values, 2, 44100));
    StreamingSoundWave sound;
    ASSERT_TRUE(sound.read(&device, u"m.wav", 1));
    ASSERT_TRUE(sound.play(true));
    const auto left = renderWave(sound, frames * 5);
    for (std::size_t i = 0; i < left.size(); ++i) {
        ASSERT_EQ(left[i], values[2 * (i % frames)]) << i;
    }
    EXPECT_TRUE(sound.isPlaying());
}

TEST_F(Streams, ALoopingWaveStreamRepeatsWholeFramesOnly) {
    // Data chunks that end in a piece of a frame: the piece is never heard,
    // so every pass starts on a frame and keeps its channels.
    struct Case {
        int channels;
        std::string tail;
    };
    // Two stray bytes are half of a 4-byte stereo frame, and one is half of a 2-byte mono frame.
    const Case cases[] = {{2, std::string("\x11\x22", 2)}, {1, "\x7F"}};
    for (const Case& c : cases) {
        const std::size_t frames = 20000 + 7;
        const auto values = pattern(frames, c.channels);
        dir.write("m.wav", WaveBuilder{}
                               .fmt(1, static_cast<std::uint16_t>(c.channels), 44100, 16)
                               .data(samples16(values) + c.tail)
                               .bytes());
        StreamingSoundWave sound;
        // Each case has its own sound, whose notifications are counted afresh.
        consumed = 0;
        ASSERT_TRUE(sound.read(&device, u"m.wav", 1));
        ASSERT_TRUE(sound.play(true));
        std::vector<std::int16_t> right;
        const auto left = renderWave(sound, 44100 * 5, &right);
        for (std::size_t i = 0; i < left.size(); ++i) {
            const std::size_t frame = (i % frames) * c.channels;
            ASSERT_EQ(left[i], values[frame]) << c.channels << " " << i;
            // For stereo this is the sample after the left one; for mono the offset is 0, so both
            // output channels must carry the same sample.
            ASSERT_EQ(right[i], values[frame + c.channels - 1]) << c.channels << " " << i;
        }
        sound.release();
    }
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

TEST_F(Streams, AWaveStreamRestartsFromItsBeginning) {
    const auto values = pattern(44100 * 4, 2);
    dir.write("m.wav", wave16(values, 2, 44100));
    StreamingSoundWave sound;
    ASSERT_TRUE(sound.read(&device, u"m.wav", 1));
    ASSERT_TRUE(sound.play(true));
    renderWave(sound, 20 * kBlock);
    // pause twice: it starts again from the beginning.
    EXPECT_TRUE(sound.pause());
    EXPECT_TRUE(sound.pause());
    consumed = 0;
    // The block is interleaved like values, so indexes 0 and 2 are the left samples of the first
    // two frames.
    const auto left = render(4);
    EXPECT_EQ(left[0], values[0]);
    EXPECT_EQ(left[2], values[2]);
}

TEST_F(Streams, AWaveStreamReadFailureReleasesCleanly) {
    StreamingSoundWave sound;
    EXPECT_FALSE(sound.read(&device, u"none.wav", 1));
    const auto records = testsupport::boxes().records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().caption, u"StreamingSoundWave::read()");
    EXPECT_EQ(records.back().text, u"WaveFileの読み込みに失敗しました。");
    // Emptied so that the last box below can only come from play().
    testsupport::boxes().clear();
    EXPECT_FALSE(sound.play(false));
    EXPECT_EQ(testsupport::boxes().records().back().text, u"reset()に失敗しました。");
}

TEST_F(Streams, AFailingNotifySetUpReleasesTheBuffer) {
    dir.write("m.wav", wave16(pattern(44100, 2), 2, 44100));
    // Makes only the notification step fail, after the buffer exists, so the count of 0 below
    // shows that read() gave the buffer back while the sound object is still alive.
    device.sound->mixer().faults().setNotificationPositions = true;
    StreamingSoundWave sound;
    EXPECT_FALSE(sound.read(&device, u"m.wav", 1));
    device.sound->mixer().faults().setNotificationPositions = false;
    EXPECT_EQ(testsupport::boxes().records().back().text,
              u"SetNotificationPositions()に失敗しました。");
    EXPECT_EQ(device.sound->mixer().bufferCount(), 0u);
}

TEST_F(Streams, ALoopingOggStreamIsTheDecodedStreamRepeated) {
    dir.write("m.ogg", ogg(pattern(44100 * 4, 2), 2, 44100));
    StreamingSoundOgg sound;
    ASSERT_TRUE(sound.read(&device, "m.ogg", 1));
    EXPECT_EQ(sound.getState(), StreamingSoundOgg::kLoaded);
    EXPECT_EQ(sound.getHalfBytes(), 264600u);
    ASSERT_TRUE(sound.play(true));
    EXPECT_FALSE(sound.play(true));
    // Ten seconds over a four-second file: the output passes two loop seams and several half
    // boundaries, which do not coincide with each other.
    const std::size_t frames = 44100 * 10;
    const auto out = renderOgg(sound, frames);
    const auto expected = decoded("m.ogg", frames, true);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(out[i], expected[i]) << i;
    }
}

// The one-second file is shorter than a half of 1.5 seconds, so filling one half has to wrap
// around the end of the file.
TEST_F(Streams, AShortLoopingOggStreamHasNoGap) {
    dir.write("s.ogg", ogg(pattern(44100, 2), 2, 44100));
    StreamingSoundOgg sound;
    ASSERT_TRUE(sound.read(&device, "s.ogg", 1));
    ASSERT_TRUE(sound.play(true));
    const std::size_t frames = 44100 * 4;
    const auto out = renderOgg(sound, frames);
    const auto expected = decoded("s.ogg", frames, true);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(out[i], expected[i]) << i;
    }
}

// At 11025 Hz, 1.5 seconds of stereo are 66150 bytes, which is 16537 frames and two bytes over. A
// half that kept those two bytes would leave the next one starting on the right channel.
TEST_F(Streams, OddRateOggHalvesStayOnFrames) {
    dir.write("o.ogg", ogg(pattern(11025 * 4, 2), 2, 11025));
    StreamingSoundOgg sound;
    ASSERT_TRUE(sound.read(&device, "o.ogg", 1));
    ASSERT_TRUE(sound.play(true));
    renderOgg(sound, 44100 * 5);
    // The second half, as refilled, is the stream from one and a half
    // buffers on: compare the buffer with the decoder.
    const std::uint32_t half = sound.getHalfBytes();
    EXPECT_EQ(half % 4, 0u);
    void* p = nullptr;
    std::uint32_t n = 0;
    auto* buffer = sound.getBuffer();
    ASSERT_EQ(buffer->stop(), platform::audio::kOk);
    ASSERT_EQ(buffer->lock(0, 0, &p, &n, nullptr, nullptr, platform::audio::kLockEntireBuffer),
              platform::audio::kOk);
    // Five seconds in, the fourth half is playing and a fifth may already be written. Five halves
    // are 82685 frames, so the 88200 reference frames reach past them.
    const auto expected = decoded("o.ogg", 11025 * 8, true);
    const auto* samples = static_cast<const std::int16_t*>(p);
    // Whichever halves were refilled last, each half holds a contiguous,
    // frame-aligned run of the stream: its first frame is found at an even
    // sample index of the reference.
    for (std::uint32_t h = 0; h < 2; ++h) {
        // half is in bytes, so h * half / 2 is a sample index: 0 for the first half and 33074 for
        // the second.
        const std::int16_t* start = samples + h * half / 2;
        bool found = false;
        for (std::size_t at = 0; at + half / 2 <= expected.size() && !found; at += 2) {
            found = std::memcmp(start, expected.data() + at, half) == 0;
        }
        EXPECT_TRUE(found) << h;
    }
    ASSERT_EQ(buffer->unlock(p, n, nullptr, 0), platform::audio::kOk);
}

// The file is longer than the buffer, so data left over from the first run would differ from the
// start of the stream and show up in the comparison.
TEST_F(Streams, OggStopThenPlayRestartsCleanly) {
    dir.write("m.ogg", ogg(pattern(44100 * 6, 2), 2, 44100));
    StreamingSoundOgg sound;
    ASSERT_TRUE(sound.read(&device, "m.ogg", 1));
    ASSERT_TRUE(sound.play(true));
    renderOgg(sound, 44100 * 2); // past the middle: the second half is due
    EXPECT_TRUE(sound.stop());
    EXPECT_FALSE(sound.stop());
    ASSERT_TRUE(sound.play(true));
    const auto out = renderOgg(sound, 44100 * 5);
    const auto expected = decoded("m.ogg", 44100 * 5, true);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(out[i], expected[i]) << i;
    }
}

TEST_F(Streams, OggPauseResumesWhereItWas) {
    dir.write("m.ogg", ogg(pattern(44100 * 4, 2), 2, 44100));
    StreamingSoundOgg sound;
    ASSERT_TRUE(sound.read(&device, "m.ogg", 1));
    ASSERT_TRUE(sound.play(true));
    renderOgg(sound, 10 * kBlock);
    EXPECT_TRUE(sound.pause());
    EXPECT_EQ(sound.getState(), StreamingSoundOgg::kPaused);
    EXPECT_TRUE(sound.pause());
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_TRUE(sound.isLoop());
    const auto expected = decoded("m.ogg", 11 * kBlock, true);
    const auto out = render(kBlock);
    // Ten blocks were heard before the pause, so playback goes on at frame 10240, which is
    // interleaved index 20480. The WAVE stream, in contrast, starts over.
    EXPECT_EQ(out[0], expected[2 * 10 * kBlock]);
}

TEST_F(Streams, AFailedOggReadCannotBePlayed) {
    StreamingSoundOgg sound;
    EXPECT_FALSE(sound.read(&device, "none.ogg", 1));
    EXPECT_EQ(testsupport::boxes().records().back().caption, u"StreamingSound::read()");
    EXPECT_FALSE(sound.hasWorker());
    testsupport::boxes().clear();
    EXPECT_FALSE(sound.play(true));
    EXPECT_TRUE(sound.pause());
    // A copy taken before stop() is called; the two boxes are those of play() and pause()
    // together.
    const auto records = testsupport::boxes().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].caption, u"StreamingSoundOgg::play()");
    EXPECT_EQ(records[0].text, u"バッファーにデータがありません。");
    EXPECT_FALSE(sound.stop());
}

// Releasing straight after read() leaves the worker hardly any time to start; the race depends on
// timing, so it is tried twenty times.
TEST_F(Streams, ReleaseJoinsAWorkerThatHasJustStarted) {
    dir.write("m.ogg", ogg(pattern(44100, 2), 2, 44100));
    for (int i = 0; i < 20; ++i) {
        StreamingSoundOgg sound;
        ASSERT_TRUE(sound.read(&device, "m.ogg", 1));
        EXPECT_TRUE(sound.hasWorker());
        sound.release();
        EXPECT_FALSE(sound.hasWorker());
        EXPECT_EQ(sound.getState(), StreamingSoundOgg::kNoWorker);
    }
    // Destroying a sound that was never read has to work too.
    for (int i = 0; i < 20; ++i) {
        StreamingSoundWave sound;
    }
}

} // namespace
} // namespace soundtest
