// The story's sounds, with names of their own: the prologue's WAVE and Ogg
// music, MIDI music for the epilogue, a PCM WAVE and an Ogg effect. Plain
// sine tones.

#include "platform/audio/VorbisEncoder.h"
#include "tools/story/StoryContent.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace storygen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Interleaved 16-bit samples of a tone sequence, each note with a short
// fade at both ends so that it does not click.
std::vector<std::int16_t> tones(const std::vector<double>& notes, double noteSeconds, int rate,
                                int channels, double volume) {
    std::vector<std::int16_t> samples;
    const int perNote = static_cast<int>(noteSeconds * rate);
    for (double frequency : notes) {
        for (int i = 0; i < perNote; ++i) {
            const double edge = std::min(1.0, std::min(i, perNote - i) / (0.01 * rate));
            const double v = std::sin(2.0 * kPi * frequency * i / rate) * volume * edge;
            for (int c = 0; c < channels; ++c) {
                samples.push_back(static_cast<std::int16_t>(v * 32767.0));
            }
        }
    }
    return samples;
}

void put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes, bool bigEndian = false) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

void tag(std::vector<std::uint8_t>& out, std::string_view name) {
    for (char ch : name) {
        out.push_back(static_cast<std::uint8_t>(ch));
    }
}

std::vector<std::uint8_t> wave(const std::vector<std::int16_t>& samples, int rate, int channels) {
    std::vector<std::uint8_t> out;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag(out, "RIFF");
    put(out, 36 + dataBytes, 4);
    tag(out, "WAVEfmt ");
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, static_cast<std::uint32_t>(rate), 4);
    put(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
    put(out, static_cast<std::uint32_t>(channels * 2), 2);
    put(out, 16, 2);
    tag(out, "data");
    put(out, dataBytes, 4);
    for (std::int16_t s : samples) {
        put(out, static_cast<std::uint16_t>(s), 2);
    }
    return out;
}

void writeOgg(const std::filesystem::path& root, const char* name,
              const std::vector<std::int16_t>& samples, int channels, long rate) {
    const std::vector<std::uint8_t> bytes = platform::audio::encodeVorbis(samples, channels, rate);
    if (bytes.empty()) {
        throw std::runtime_error("Vorbis encoding failed");
    }
    writeFile(root, name, bytes.data(), bytes.size());
}

// A one-track standard MIDI file at 480 ticks a quarter, 120 beats a
// minute: a slow melody on a flute over held strings, about 8 seconds.
std::vector<std::uint8_t> midi() {
    std::vector<std::uint8_t> track;
    auto event = [&](std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
        // Variable-length delta time.
        std::uint8_t buffer[4];
        int n = 0;
        buffer[n++] = delta & 0x7F;
        while ((delta >>= 7) != 0) {
            buffer[n++] = static_cast<std::uint8_t>(0x80 | (delta & 0x7F));
        }
        while (n > 0) {
            track.push_back(buffer[--n]);
        }
        track.insert(track.end(), bytes);
    };
    event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}); // 500000 us a quarter
    event(0, {0xC0, 73});                           // flute
    event(0, {0xC1, 48});                           // strings
    event(0, {0x91, 57, 60});
    const std::uint8_t melody[] = {69, 72, 74, 76, 74, 72, 69, 67, 69, 72, 74, 72, 69, 67, 64, 69};
    for (std::uint8_t note : melody) {
        event(0, {0x90, note, 90});
        event(480, {0x80, note, 0});
    }
    event(0, {0x81, 57, 0});
    event(0, {0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd'};
    put(out, 6, 4, true);
    put(out, 0, 2, true);
    put(out, 1, 2, true);
    put(out, 480, 2, true);
    tag(out, "MTrk");
    put(out, static_cast<std::uint32_t>(track.size()), 4, true);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

} // namespace

void writeSounds(const std::filesystem::path& root) {
    // Five seconds of streamed WAVE music: longer than the stream's
    // three-second ring, so its refills run.
    const std::vector<std::uint8_t> theme =
        wave(tones({261.6, 329.6, 392.0, 523.3, 392.0, 329.6, 293.7, 261.6, 246.9, 261.6}, 0.5,
                   22050, 2, 0.25),
             22050, 2);
    writeFile(root, "sound/story_theme.wav", theme.data(), theme.size());
    writeOgg(root, "sound/story_bgm.ogg",
             tones({392.0, 440.0, 523.3, 440.0, 392.0, 349.2, 392.0, 440.0}, 0.6, 44100, 2, 0.25),
             2, 44100);
    writeOgg(root, "sound/story_wind.ogg", tones({180.0, 170.0, 160.0}, 0.3, 22050, 1, 0.3), 1,
             22050);
    const std::vector<std::uint8_t> bell =
        wave(tones({1318.5, 1046.5}, 0.2, 44100, 1, 0.4), 44100, 1);
    writeFile(root, "sound/story_bell.wav", bell.data(), bell.size());
    const std::vector<std::uint8_t> music = midi();
    writeFile(root, "sound/story_end.mid", music.data(), music.size());
}

} // namespace storygen
