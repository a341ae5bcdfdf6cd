#pragma once

#include "platform/audio/HeadlessAudio.h"
#include "sound/LDirectAudio.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace soundtest {

// RIFF WAVE bytes built chunk by chunk.
struct WaveBuilder {
    std::string body; // everything after "WAVE"
    WaveBuilder& chunk(const std::string& id, const std::string& data, bool pad = true);
    WaveBuilder& fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                     std::uint16_t bits, std::uint32_t size = 16);
    // A data chunk announcing `announced` bytes (default: the bytes given).
    WaveBuilder& data(const std::string& bytes, std::int64_t announced = -1);
    std::string bytes(const char* riff = "RIFF", const char* form = "WAVE") const;
};

std::string samples16(const std::vector<std::int16_t>& values);
// frames frames of a counting pattern, distinct per frame and channel.
std::vector<std::int16_t> pattern(std::size_t frames, int channels);
std::string wave16(const std::vector<std::int16_t>& interleaved, int channels, std::uint32_t rate);
std::string ogg(const std::vector<std::int16_t>& interleaved, int channels, long rate);
// A one-track SMF at 480 ticks a quarter and 120 bpm: one note per beat.
std::string smf(int beats);
// Four seconds of ordinary General MIDI music: a piano melody at velocity 100
// over a held string chord at 80, 120 bpm.
std::string gmSong();
// A one-track SMF around the given track bytes (the end of track included
// by the caller).
std::string smfWith(const std::string& track, std::uint16_t division = 480);

// Chooses SDL's audio driver while it lives (the one before comes back).
class AudioDriver {
public:
    explicit AudioDriver(const char* name);
    ~AudioDriver();
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    std::string previous_;
    bool had_ = false;
};

// A headless device for each test, in a temp working directory.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Mixes frames on the null device; answers the interleaved stereo output.
    std::vector<std::int16_t> render(std::size_t frames);

    testsupport::TempDir dir;
    platform::audio::HeadlessAudioBackend backend;
    llib::sound::LDirectAudio device;
};

} // namespace soundtest
