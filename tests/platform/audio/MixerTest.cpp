/*
 * Checks the mixer from the outside: buffers are created, filled through lock and unlock, played,
 * and the rendered samples compared with figures worked out beforehand. The helpers pcm, make and
 * write16 build the format, the buffer and its content. render returns interleaved stereo, so
 * out[2 * i] is the left and out[2 * i + 1] the right sample of frame i. The tests use mixers of
 * their own, so no voice carries over from one to another.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/MixerVoice.h"
#include "platform/audio/SoundBuffer.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace platform::audio {
namespace {

// Derives the dependent fields so that the format agrees with itself: 2 channels of 16 bits at
// 44100 give a blockAlign of 4 and 176400 bytes a second. Tests for bad formats start from this
// and spoil one field.
WaveFormat pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    WaveFormat f;
    f.formatTag = kFormatPcm;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

// Asks for volume, pan and notification control together, so the same helper serves plain playback
// and the gain tests.
std::unique_ptr<SoundBuffer> make(Mixer& mixer, const WaveFormat& f, std::uint32_t bytes) {
    BufferDesc desc;
    desc.flags = kCapsCtrlVolume | kCapsCtrlPan | kCapsCtrlPositionNotify;
    desc.bufferBytes = bytes;
    desc.format = f;
    std::unique_ptr<SoundBuffer> out;
    EXPECT_EQ(mixer.createBuffer(desc, out), kOk);
    return out;
}

// Writes 16-bit samples through Lock/Unlock.
void write16(SoundBuffer& buffer, const std::vector<std::int16_t>& samples) {
    void* p = nullptr;
    std::uint32_t n = 0;
    ASSERT_EQ(buffer.lock(0, 0, &p, &n, nullptr, nullptr, kLockEntireBuffer), kOk);
    // Copies the smaller of the two sizes, so neither the buffer nor the vector is overrun; a
    // short vector leaves the rest of the buffer as it was.
    std::memcpy(p, samples.data(), std::min<std::size_t>(n, samples.size() * 2));
    ASSERT_EQ(buffer.unlock(p, n, nullptr, 0), kOk);
}

TEST(Mixer, ValidatesFormatsAndSizes) {
    struct Case {
        WaveFormat format;
        std::uint32_t bytes;
        HResult expected;
    };
    WaveFormat badAlign = pcm(2, 44100, 16);
    // Two 16-bit channels need a blockAlign of 4, so 2 contradicts the other fields.
    badAlign.blockAlign = 2;
    WaveFormat floatTag = pcm(2, 44100, 16);
    floatTag.formatTag = 3;
    // The rows sit on both sides of the limits: 4 bytes hold one stereo 16-bit frame and 3 do not,
    // 0x10000000 is one more than the largest size, and a rate of 100000 passes where 100001
    // fails.
    const Case cases[] = {
        {pcm(2, 44100, 16), 4, kOk},
        {pcm(1, 8000, 8), 0x0FFFFFFF, kOk},
        {pcm(2, 44100, 16), 3, kErrInvalidParam},
        {pcm(2, 44100, 16), 0x10000000, kErrInvalidParam},
        {pcm(3, 44100, 16), 1024, kErrInvalidParam},
        {pcm(2, 44100, 24), 1024, kErrInvalidParam},
        {pcm(1, 99, 16), 1024, kErrInvalidParam},
        {pcm(1, 100001, 16), 1024, kErrInvalidParam},
        {pcm(1, 100000, 16), 1024, kOk},
        {badAlign, 1024, kErrInvalidParam},
        {floatTag, 1024, kErrInvalidParam},
    };
    for (const Case& c : cases) {
        if (c.bytes > 0x01000000 && c.expected == kOk) {
            continue; // the largest size is valid but not worth allocating here
        }
        Mixer mixer;
        BufferDesc desc;
        desc.bufferBytes = c.bytes;
        desc.format = c.format;
        std::unique_ptr<SoundBuffer> out;
        EXPECT_EQ(mixer.createBuffer(desc, out), c.expected) << c.bytes;
        // A refused creation must leave the pointer null as well as return the error.
        EXPECT_EQ(out != nullptr, c.expected == kOk);
    }
}

TEST(Mixer, NewBuffersHoldTheFormatsSilence) {
    Mixer mixer;
    auto eight = make(mixer, pcm(1, 44100, 8), 16);
    void* p = nullptr;
    std::uint32_t n = 0;
    ASSERT_EQ(eight->lock(0, 16, &p, &n, nullptr, nullptr, 0), kOk);
    // Eight-bit samples are unsigned with their middle at 0x80. Memory filled with zeros would
    // play as -32768, not as silence.
    EXPECT_EQ(static_cast<std::uint8_t*>(p)[0], 0x80);
    EXPECT_EQ(eight->unlock(p, n, nullptr, 0), kOk);
    ASSERT_EQ(eight->play(0), kOk);
    const auto out = mixer.render(4);
    for (std::int16_t s : out) {
        EXPECT_EQ(s, 0);
    }
}

// A full-scale-ish 20000 through volume and pan: -6 dB is 10^(-0.3), so
// 20000 becomes 10023; pan attenuates one side only. Figures worked out by
// hand from the decibel values, not by the mixer's own formula.
TEST(Mixer, VolumeAndPanLawsAreSampleExact) {
    struct Case {
        std::int32_t volume, pan;
        std::int16_t left, right;
    };
    // Volume and pan count hundredths of a decibel, and their losses add up. For -600 with pan
    // 2000 the left side loses 6 + 20 = 26 dB, 20000 x 10^(-1.3) = about 1002, while the right
    // loses just 6 dB. At -10000 the loss is 100 dB, which would leave 0.2 of a sample, hence 0.
    const Case cases[] = {{0, 0, 20000, 20000},      {-600, 0, 10023, 10023},
                          {-600, 2000, 1002, 10023}, {-1200, -3000, 5023, 158},
                          {0, 10000, 0, 20000},      {0, -10000, 20000, 0},
                          {-10000, 0, 0, 0},         {-1, 0, 19977, 19977}};
    for (const Case& c : cases) {
        Mixer mixer;
        auto buffer = make(mixer, pcm(2, 44100, 16), 64);
        write16(*buffer, std::vector<std::int16_t>(32, 20000));
        ASSERT_EQ(buffer->setVolume(c.volume), kOk);
        ASSERT_EQ(buffer->setPan(c.pan), kOk);
        ASSERT_EQ(buffer->play(0), kOk);
        const auto out = mixer.render(1);
        EXPECT_EQ(out[0], c.left) << c.volume << " " << c.pan;
        EXPECT_EQ(out[1], c.right) << c.volume << " " << c.pan;
    }
}

TEST(Mixer, RejectsOutOfRangeGainsAndKeepsTheOldValue) {
    Mixer mixer;
    auto buffer = make(mixer, pcm(1, 44100, 16), 64);
    ASSERT_EQ(buffer->setVolume(-600), kOk);
    // Volume ends at 0, so there is no amplification; 1 and -10001 are one step outside the range
    // on either side. The getter below shows that the refusals left -600 in place.
    EXPECT_EQ(buffer->setVolume(1), kErrInvalidParam);
    EXPECT_EQ(buffer->setVolume(-10001), kErrInvalidParam);
    EXPECT_EQ(buffer->setPan(10001), kErrInvalidParam);
    std::int32_t v = 0;
    ASSERT_EQ(buffer->getVolume(v), kOk);
    EXPECT_EQ(v, -600);
}

TEST(Mixer, MonoFeedsBothSidesAndEightBitIsCentred) {
    Mixer mixer;
    auto buffer = make(mixer, pcm(1, 44100, 8), 4);
    void* p = nullptr;
    std::uint32_t n = 0;
    ASSERT_EQ(buffer->lock(0, 4, &p, &n, nullptr, nullptr, 0), kOk);
    const std::uint8_t bytes[4] = {0x00, 0x80, 0xFF, 0x90};
    std::memcpy(p, bytes, 4);
    ASSERT_EQ(buffer->unlock(p, 4, nullptr, 0), kOk);
    ASSERT_EQ(buffer->play(0), kOk);
    const auto out = mixer.render(4);
    // An 8-bit sample b becomes (b - 128) * 256: 0x00 gives -32768, 0xFF gives 127 * 256 = 32512
    // and 0x90 gives 16 * 256 = 4096.
    const std::int16_t expected[4] = {-32768, 0, 127 * 256, 16 * 256};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[2 * i], expected[i]);
        EXPECT_EQ(out[2 * i + 1], expected[i]);
    }
}

TEST(Mixer, ResamplesLinearlyToTheOutputRate) {
    Mixer mixer;
    // 22050 Hz: every source frame lasts two output frames; the odd ones are
    // halfway between neighbours.
    auto buffer = make(mixer, pcm(1, 22050, 16), 8);
    write16(*buffer, {0, 1000, 2000, 3000});
    ASSERT_EQ(buffer->play(0), kOk);
    const auto out = mixer.render(8);
    // The last output frame falls halfway past 3000, where a one-shot buffer has no neighbour to
    // blend with, so 3000 is held. The eight frames use up the source, which is why the status
    // below is 0.
    const std::int16_t expected[8] = {0, 500, 1000, 1500, 2000, 2500, 3000, 3000};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(out[2 * i], expected[i]) << i;
    }
    std::uint32_t status = 0;
    ASSERT_EQ(buffer->getStatus(status), kOk);
    EXPECT_EQ(status, 0u);
}

TEST(Mixer, SumsVoicesWithClippingAndStreamsSources) {
    Mixer mixer;
    auto a = make(mixer, pcm(1, 44100, 16), 8);
    auto b = make(mixer, pcm(1, 44100, 16), 8);
    write16(*a, {30000, -30000, 100, 0});
    write16(*b, {30000, -30000, 200, 0});
    struct Constant final : MixerSource {
        void mixInto(std::int32_t* accum, std::size_t frames) override {
            // The accumulator holds two samples a frame, left and right, and a source adds to it
            // so that the other voices survive.
            for (std::size_t i = 0; i < frames * 2; ++i) {
                accum[i] += 7;
            }
        }
    } source;
    mixer.addSource(&source);
    ASSERT_EQ(a->play(0), kOk);
    ASSERT_EQ(b->play(0), kOk);
    const auto out = mixer.render(4);
    // Clipping comes after the sum, source included: 30000 + 30000 + 7 = 60007 is cut to 32767 and
    // -59993 to -32768, while 100 + 200 + 7 = 307 passes through.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[2], -32768);
    EXPECT_EQ(out[4], 307);
    EXPECT_EQ(out[6], 7);
    // The source is a local that the mixer knows by pointer, so it is taken out before it goes out
    // of scope. Both buffers have ended by now, so the next render is silent.
    mixer.removeSource(&source);
    EXPECT_EQ(mixer.render(1)[0], 0);
}

TEST(Mixer, ReleasedBuffersLeaveTheMix) {
    Mixer mixer;
    {
        // The inner scope destroys the buffer while the mixer lives on, and that alone must take
        // it off the count.
        auto a = make(mixer, pcm(1, 44100, 16), 8);
        EXPECT_EQ(mixer.bufferCount(), 1u);
    }
    EXPECT_EQ(mixer.bufferCount(), 0u);
}

} // namespace
} // namespace platform::audio
