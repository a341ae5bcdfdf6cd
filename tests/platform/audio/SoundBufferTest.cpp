/*
 * Follows one buffer's cursor, status, memory and notifications while the mixer plays it. The
 * fixture fills the buffer with a rising ramp; left renders frames, which also moves the cursor
 * on, and cursor reads the position back. Positions are in bytes and rendered lengths in frames,
 * with 2 bytes to a frame here. Since the buffer runs at the output rate with no gain set, samples
 * come out unchanged and can be compared exactly.
 */
#include "platform/audio/SoundBuffer.h"

#include "platform/audio/Mixer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <numeric>

namespace platform::audio {
namespace {

// A mono 16-bit buffer at the output rate whose frame i holds the value i, so
// every output sample tells which frame was played.
class RampBuffer : public ::testing::Test {
protected:
    static constexpr std::uint32_t kFrames = 64;

    void SetUp() override {
        BufferDesc desc;
        desc.flags = kCapsCtrlVolume | kCapsCtrlPan | kCapsCtrlPositionNotify;
        desc.bufferBytes = kFrames * 2;
        desc.format.formatTag = kFormatPcm;
        desc.format.channels = 1;
        desc.format.samplesPerSec = 44100;
        desc.format.bitsPerSample = 16;
        desc.format.blockAlign = 2;
        desc.format.avgBytesPerSec = 88200;
        ASSERT_EQ(mixer.createBuffer(desc, buffer), kOk);
        std::vector<std::int16_t> ramp(kFrames);
        // Frame i gets i + 1, from 1 up to 64, so a 0 in the output means silence and not the
        // first frame.
        std::iota(ramp.begin(), ramp.end(), std::int16_t{1});
        void* p = nullptr;
        std::uint32_t n = 0;
        ASSERT_EQ(buffer->lock(0, 0, &p, &n, nullptr, nullptr, kLockEntireBuffer), kOk);
        std::memcpy(p, ramp.data(), n);
        ASSERT_EQ(buffer->unlock(p, n, nullptr, 0), kOk);
    }

    // Keeps the left sample of each stereo pair. Rendering is what makes time pass for the buffer,
    // so some tests call this just to advance and ignore the result.
    std::vector<std::int16_t> left(std::size_t frames) {
        const auto out = mixer.render(frames);
        std::vector<std::int16_t> l;
        for (std::size_t i = 0; i < frames; ++i) {
            l.push_back(out[2 * i]);
        }
        return l;
    }

    std::uint32_t cursor(SoundBuffer& b) {
        std::uint32_t play = 0;
        EXPECT_EQ(b.getCurrentPosition(&play, nullptr), kOk);
        return play;
    }

    // Declared before the buffer, so it is destroyed after it: a buffer leaves its mixer's count
    // when it is released.
    Mixer mixer;
    std::unique_ptr<SoundBuffer> buffer;
};

TEST_F(RampBuffer, StopKeepsTheCursorAndPlayContinuesThere) {
    ASSERT_EQ(buffer->play(0), kOk);
    EXPECT_EQ(left(3), (std::vector<std::int16_t>{1, 2, 3}));
    EXPECT_EQ(buffer->stop(), kOk);
    // Three frames of 2 bytes put the cursor at 6. The silent render that follows must not move
    // it, or play would not go on with 4.
    EXPECT_EQ(cursor(*buffer), 6u);
    EXPECT_EQ(left(2), (std::vector<std::int16_t>{0, 0}));
    ASSERT_EQ(buffer->play(0), kOk);
    EXPECT_EQ(left(2), (std::vector<std::int16_t>{4, 5}));
}

TEST_F(RampBuffer, PlayOnAPlayingBufferKeepsItsPlaceAndTakesTheNewFlags) {
    ASSERT_EQ(buffer->play(0), kOk);
    left(10);
    ASSERT_EQ(buffer->play(kPlayLooping), kOk);
    std::uint32_t status = 0;
    ASSERT_EQ(buffer->getStatus(status), kOk);
    // The second play adds looping without a rewind: ten frames are gone, so the next sample is
    // 11.
    EXPECT_EQ(status, kStatusPlaying | kStatusLooping);
    EXPECT_EQ(left(1), (std::vector<std::int16_t>{11}));
}

TEST_F(RampBuffer, AFinishedBufferStopsAtPositionZero) {
    ASSERT_EQ(buffer->setCurrentPosition(60 * 2), kOk);
    ASSERT_EQ(buffer->play(0), kOk);
    // Byte 120 is frame 60, which holds 61. Four frames remain, and the rest of the render is
    // filled with silence.
    EXPECT_EQ(left(6), (std::vector<std::int16_t>{61, 62, 63, 64, 0, 0}));
    // Starts at 1 so that the 0 expected below has to come from getStatus.
    std::uint32_t status = 1;
    ASSERT_EQ(buffer->getStatus(status), kOk);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(cursor(*buffer), 0u);
    ASSERT_EQ(buffer->play(0), kOk);
    EXPECT_EQ(left(1), (std::vector<std::int16_t>{1}));
}

TEST_F(RampBuffer, ALoopingBufferWraps) {
    ASSERT_EQ(buffer->setCurrentPosition(62 * 2), kOk);
    ASSERT_EQ(buffer->play(kPlayLooping), kOk);
    EXPECT_EQ(left(4), (std::vector<std::int16_t>{63, 64, 1, 2}));
    // Two frames were played after the wrap, so the cursor is at byte 4 and does not count on past
    // the end.
    EXPECT_EQ(cursor(*buffer), 4u);
}

TEST_F(RampBuffer, DuplicatesShareMemoryButNotState) {
    ASSERT_EQ(buffer->setVolume(-600), kOk);
    std::unique_ptr<SoundBuffer> twin;
    ASSERT_EQ(mixer.duplicateBuffer(*buffer, twin), kOk);
    std::int32_t volume = 0;
    ASSERT_EQ(twin->getVolume(volume), kOk);
    EXPECT_EQ(volume, -600);
    // The twin took over the volume of -600 when it was made; from here on the volume and cursor
    // of the original are its own, and the twin still stands at 0.
    ASSERT_EQ(buffer->setVolume(0), kOk);
    ASSERT_EQ(buffer->setCurrentPosition(20), kOk);
    EXPECT_EQ(cursor(*twin), 0u);
    // A write through the original is heard through the duplicate.
    void* p = nullptr;
    std::uint32_t n = 0;
    ASSERT_EQ(buffer->lock(0, 2, &p, &n, nullptr, nullptr, 0), kOk);
    const std::int16_t value = 1000;
    std::memcpy(p, &value, 2);
    ASSERT_EQ(buffer->unlock(p, 2, nullptr, 0), kOk);
    // Back to full volume, so that the 1000 written above comes out exactly.
    ASSERT_EQ(twin->setVolume(0), kOk);
    ASSERT_EQ(twin->play(0), kOk);
    EXPECT_EQ(left(2), (std::vector<std::int16_t>{1000, 2}));
}

TEST_F(RampBuffer, LockHandsOutTwoRegionsWhenItWraps) {
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0, secondBytes = 0;
    // 120 + 16 runs 8 bytes past the end of the 128-byte buffer: the first region covers bytes 120
    // to 127, the second bytes 0 to 7.
    ASSERT_EQ(buffer->lock(120, 16, &first, &firstBytes, &second, &secondBytes, 0), kOk);
    EXPECT_EQ(firstBytes, 8u);
    EXPECT_EQ(secondBytes, 8u);
    ASSERT_NE(second, nullptr);
    // The regions hold the current content.
    std::int16_t head = 0;
    std::memcpy(&head, first, 2);
    EXPECT_EQ(head, 61);
    std::memset(first, 0, firstBytes);
    std::memset(second, 0, secondBytes);
    // This range is valid in itself; it is refused because the first lock is still open.
    EXPECT_EQ(buffer->lock(0, 2, &first, &firstBytes, nullptr, nullptr, 0), kErrInvalidParam);
    ASSERT_EQ(buffer->unlock(first, firstBytes, second, secondBytes), kOk);
    ASSERT_EQ(buffer->setCurrentPosition(118), kOk);
    ASSERT_EQ(buffer->play(kPlayLooping), kOk);
    // Byte 118 is frame 59, which still holds 60. After it come the zeroed frames 60 to 63 and,
    // past the wrap, 0 and 1, so both regions were written back.
    EXPECT_EQ(left(7), (std::vector<std::int16_t>{60, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RampBuffer, NotificationsFireInCursorOrderAndCollapse) {
    auto a = std::make_shared<AutoResetEvent>();
    auto b = std::make_shared<AutoResetEvent>();
    auto stop = std::make_shared<AutoResetEvent>();
    ASSERT_EQ(buffer->setNotificationPositions({{31, a}, {127, b}, {kNotifyOnStop, stop}}), kOk);
    ASSERT_EQ(buffer->play(kPlayLooping), kOk);
    // Positions cannot be changed while the buffer plays.
    EXPECT_EQ(buffer->setNotificationPositions({}), kErrInvalidCall);
    left(15);
    EXPECT_FALSE(a->isSet());
    left(1); // frame 15 holds bytes 30-31
    EXPECT_TRUE(a->wait(0));
    // These 111 frames run from frame 16 to the end and then through frame 62 of the next pass,
    // one short of reaching byte 127 again.
    left(64 + 47); // passes 127 once and 31 again
    EXPECT_TRUE(b->wait(0));
    EXPECT_TRUE(a->wait(0));
    // A successful wait uses up the signal, so this shows that no second one was left over.
    EXPECT_FALSE(a->wait(0));
    EXPECT_FALSE(stop->isSet());
    ASSERT_EQ(buffer->stop(), kOk);
    EXPECT_TRUE(stop->wait(0));
}

TEST_F(RampBuffer, ALostBufferIsSilentUntilRestored) {
    ASSERT_EQ(buffer->play(kPlayLooping), kOk);
    // The argument is how many restore calls fail before one succeeds: two are refused below and
    // the third works.
    buffer->forceLost(2);
    std::uint32_t status = 0;
    ASSERT_EQ(buffer->getStatus(status), kOk);
    // Loss clears the playing and looping flags too, so the buffer has to be played again after it
    // is restored.
    EXPECT_EQ(status, kStatusBufferLost);
    EXPECT_EQ(buffer->play(0), kErrBufferLost);
    EXPECT_EQ(left(1), (std::vector<std::int16_t>{0}));
    EXPECT_EQ(buffer->restore(), kErrBufferLost);
    EXPECT_EQ(buffer->restore(), kErrBufferLost);
    EXPECT_EQ(buffer->restore(), kOk);
    ASSERT_EQ(buffer->play(0), kOk);
    EXPECT_EQ(left(1), (std::vector<std::int16_t>{0})); // restored memory is silence
}

} // namespace
} // namespace platform::audio
