/*
 * Builds small sound files as byte strings and puts the tests on a headless device. WAVE bytes
 * grow in WaveBuilder chunk by chunk, and bytes() wraps them last, when the length is known; MIDI
 * songs are event strings that smfWith() frames. WAVE numbers are little-endian and MIDI ones
 * big-endian, hence both sets of helpers. Setup installs the backend before it creates the device,
 * and teardown goes the other way round.
 */
#include "tests/sound/SoundFixtures.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/VorbisEncoder.h"
#include "tests/support/Headless.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace soundtest {

namespace {

std::string le32(std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

std::string le16(std::uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string be32(std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF),
                       static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

} // namespace

WaveBuilder& WaveBuilder::chunk(const std::string& id, const std::string& data, bool pad) {
    body += id + le32(static_cast<std::uint32_t>(data.size())) + data;
    // The size above leaves the pad byte out: three data bytes announce 3 and take up 4, so the
    // next chunk starts at an even offset.
    if (pad && data.size() % 2 == 1) {
        body += '\0';
    }
    return *this;
}

WaveBuilder& WaveBuilder::fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t bits, std::uint32_t size) {
    // Bytes in a frame: 2 channels of 16 bits give 4, and at 44100 Hz a byte rate of 176400.
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    std::string f =
        le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
    // A size above 16 appends zeros; one below 16 cuts the last fields off.
    f.resize(size, '\0');
    return chunk("fmt ", f);
}

WaveBuilder& WaveBuilder::data(const std::string& bytes, std::int64_t announced) {
    const auto size = static_cast<std::uint32_t>(announced < 0 ? bytes.size() : announced);
    body += "data" + le32(size) + bytes;
    return *this;
}

std::string WaveBuilder::bytes(const char* riff, const char* form) const {
    return std::string(riff) + le32(static_cast<std::uint32_t>(body.size() + 4)) + form + body;
}

std::string samples16(const std::vector<std::int16_t>& values) {
    std::string out;
    for (std::int16_t v : values) {
        out += le16(static_cast<std::uint16_t>(v));
    }
    return out;
}

std::vector<std::int16_t> pattern(std::size_t frames, int channels) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Frame 100 gives -9300 on channel 0 and -6299 on channel 1. The subtraction wraps in
            // unsigned arithmetic, and the cast to 16 bits brings the negative value back.
            out.push_back(static_cast<std::int16_t>((i * 7 + c * 3001) % 20000 - 10000));
        }
    }
    return out;
}

std::string wave16(const std::vector<std::int16_t>& interleaved, int channels, std::uint32_t rate) {
    return WaveBuilder{}
        .fmt(1, static_cast<std::uint16_t>(channels), rate, 16)
        .data(samples16(interleaved))
        .bytes();
}

std::string ogg(const std::vector<std::int16_t>& interleaved, int channels, long rate) {
    const auto bytes = platform::audio::encodeVorbis(interleaved, channels, rate);
    return std::string(bytes.begin(), bytes.end());
}

std::string smfWith(const std::string& track, std::uint16_t division) {
    const std::string header{
        0, 0, 0, 1, static_cast<char>(division >> 8), static_cast<char>(division & 0xFF)};
    return std::string("MThd") + be32(6) + header + "MTrk" +
           be32(static_cast<std::uint32_t>(track.size())) + track;
}

std::string smf(int beats) {
    std::string track;
    // The lengths are spelled out because the events contain zero bytes, at which a plain literal
    // would end.
    track += std::string("\x00\xC0\x00", 3); // piano
    for (int i = 0; i < beats; ++i) {
        track += std::string("\x00\x90\x3C\x64", 4);
        // The delta time is two 7-bit groups: 3 * 128 + 96 = 480.
        track += std::string("\x83\x60\x80\x3C\x00", 5); // 480 ticks later
    }
    track += std::string("\x00\xFF\x2F\x00", 4);
    return smfWith(track);
}

std::string gmSong() {
    std::string track;
    track += std::string("\x00\xC0\x00\x00\xC1\x30", 6); // piano, strings
    track += std::string("\x00\x91\x39\x50\x00\x91\x3C\x50\x00\x91\x40\x50", 12);
    const char melody[] = {69, 72, 74, 76, 74, 72, 69, 67};
    for (char note : melody) {
        track += std::string("\x00\x90", 2) + note + '\x64';
        track += std::string("\x83\x60\x80", 3) + note + '\0';
    }
    // The chord goes off only after the eighth note, at 8 * 480 = 3840 ticks.
    track += std::string("\x00\x81\x39\x00\x00\x81\x3C\x00\x00\x81\x40\x00", 12);
    track += std::string("\x00\xFF\x2F\x00", 4);
    return smfWith(track);
}

AudioDriver::AudioDriver(const char* name) {
    // The old value is copied before setenv() can overwrite it; had_ tells an empty variable from
    // an unset one.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
        previous_ = old;
        had_ = true;
    }
    setenv("SDL_AUDIODRIVER", name, 1);
}

AudioDriver::~AudioDriver() {
    if (had_) {
        setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

void SoundTest::SetUp() {
    testsupport::boxes().clear();
    platform::audio::setAudioBackend(&backend);
    ASSERT_TRUE(device.create(nullptr));
    testsupport::boxes().clear();
}

void SoundTest::TearDown() {
    // The device goes while its backend is still installed; the backend is a member and must not
    // stay registered after the fixture.
    device.release();
    platform::audio::setAudioBackend(nullptr);
    testsupport::boxes().clear();
}

std::vector<std::int16_t> SoundTest::render(std::size_t frames) {
    return device.sound->mixer().render(frames);
}

} // namespace soundtest
