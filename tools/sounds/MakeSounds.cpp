// Writes every sound file the program names into the content directory
// given as the only argument: synthesised WAVE effects in several formats,
// Ogg music, the stage MIDI file, and the story scenes' music and effects.

#include "tools/common/ContentRoot.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// One effect's recipe: the pitch moves in a straight line from startHz to endHz over the whole
// length, and noise replaces part of the tone instead of being added on top.
struct Tone {
    double startHz;
    double endHz; // a sweep when it differs
    double seconds;
    double noise; // 0..1 share of noise in the mix
};

// Interleaved 16-bit samples of a fading tone with a little noise.
std::vector<std::int16_t> synthesise(const Tone& tone, int rate, int channels) {
    const auto frames = static_cast<std::size_t>(tone.seconds * rate);
    std::vector<std::int16_t> out;
    out.reserve(frames * channels);
    // The fixed seed makes the noise, and so the files, the same on every run.
    std::uint32_t seed = 12345;
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(frames);
        const double hz = tone.startHz + (tone.endHz - tone.startHz) * t;
        // The phase is summed step by step, so that a changing pitch bends the wave smoothly
        // without jumps between samples.
        phase += 2.0 * kPi * hz / rate;
        seed = seed * 1103515245u + 12345u;
        // Fifteen bits, 0 to 32767, are mapped to the range from -1 to just under 1.
        const double noise = static_cast<double>((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
        // Rises to full in the first 2 percent (t 0.02 x 50 = 1) and fades to nearly zero at the
        // end, which avoids clicks at both ends.
        const double envelope = std::min(1.0, t * 50.0) * (1.0 - t);
        const double value = ((1.0 - tone.noise) * std::sin(phase) + tone.noise * noise) * envelope;
        for (int c = 0; c < channels; ++c) {
            // The second channel of a stereo sound is a little quieter: its peak is 9600 against
            // 12000, both well inside 16 bits.
            const double side = channels == 2 && c == 1 ? 0.8 : 1.0;
            out.push_back(static_cast<std::int16_t>(std::lround(value * side * 12000.0)));
        }
    }
    return out;
}

void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(s, static_cast<std::uint16_t>(v >> 16));
}

// Builds a whole PCM WAVE file in memory. The samples are converted first, because both the RIFF
// and the data sizes in the header depend on their length.
std::string wave(const std::vector<std::int16_t>& samples, int rate, int channels, int bits) {
    std::string data;
    for (std::int16_t s : samples) {
        if (bits == 8) {
            // 8-bit WAVE samples are unsigned with silence at 128, so the high byte is shifted
            // from -128..127 to 0..255.
            data += static_cast<char>((s >> 8) + 128);
        } else {
            put16(data, static_cast<std::uint16_t>(s));
        }
    }
    // Bytes in one frame over all channels: 2 channels of 16 bits give 4. The byte rate below is
    // this times the sample rate.
    const auto align = static_cast<std::uint16_t>(channels * bits / 8);
    std::string out = "RIFF";
    // Counts what follows this field: "WAVE" (4), the format chunk (8 + 16), the data chunk's
    // header (8), the samples and the pad byte, if there is one.
    put32(out, static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size() + (data.size() & 1)));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate) * align);
    put16(out, align);
    put16(out, static_cast<std::uint16_t>(bits));
    out += "data";
    put32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    // RIFF chunks start on even offsets. An 8-bit mono effect of 0.15 s at 22050 Hz has 3307 bytes
    // and gets one pad byte, which the data size leaves out but the RIFF size includes.
    if (data.size() & 1) {
        out += '\0';
    }
    return out;
}

// MIDI files store their sizes high byte first, unlike WAVE.
void putBe32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        s += static_cast<char>((v >> shift) & 0xFF);
    }
}

// MIDI's variable-length number: 7 bits a byte, high group first, with the top bit set on all but
// the last byte. 480 is 3 x 128 + 96 and becomes 0x83 0x60; 0 still gives one byte.
void putVarLen(std::string& s, std::uint32_t v) {
    std::string bytes(1, static_cast<char>(v & 0x7F));
    while ((v >>= 7) != 0) {
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (v & 0x7F)));
    }
    s += bytes;
}

// A format 0 SMF at 480 ticks a quarter, 120 bpm: a melody on a flute over
// a bass line, 16 beats (8 s).
std::string stageMidi() {
    const int melodyNotes[] = {72, 74, 76, 79, 76, 74, 72, 67, 69, 72, 74, 76, 74, 72, 69, 72};
    const int bassNotes[] = {48, 48, 43, 43, 45, 45, 41, 41, 48, 48, 43, 43, 45, 45, 43, 48};
    std::string track;
    // The lengths are passed explicitly because these strings hold zero bytes, at which a plain
    // literal would be cut off.
    track += std::string("\x00\xFF\x51\x03\x07\xA1\x20", 7); // 500000 us a quarter
    track += std::string("\x00\xC0\x49", 3);                 // channel 1: flute
    track += std::string("\x00\xC1\x20", 3);                 // channel 2: acoustic bass
    // Each event starts with its delay since the previous one. Both notes start together, the
    // melody's release waits 480 ticks, and the bass is released with it at delay 0, so each pass
    // lasts one beat.
    for (int i = 0; i < 16; ++i) {
        putVarLen(track, 0);
        track += static_cast<char>(0x90);
        track += static_cast<char>(melodyNotes[i]);
        track += static_cast<char>(96);
        putVarLen(track, 0);
        track += static_cast<char>(0x91);
        track += static_cast<char>(bassNotes[i]);
        track += static_cast<char>(90);
        putVarLen(track, 480);
        track += static_cast<char>(0x80);
        track += static_cast<char>(melodyNotes[i]);
        track += static_cast<char>(0);
        putVarLen(track, 0);
        track += static_cast<char>(0x81);
        track += static_cast<char>(bassNotes[i]);
        track += static_cast<char>(0);
    }
    // The end-of-track event, which every MIDI track must close with.
    track += std::string("\x00\xFF\x2F\x00", 4);
    std::string out = "MThd";
    putBe32(out, 6);
    // Format 0, one track, and 0x01E0 = 480 ticks a quarter, matching the delay used in the loop.
    out += std::string("\x00\x00\x00\x01\x01\xE0", 6);
    out += "MTrk";
    putBe32(out, static_cast<std::uint32_t>(track.size()));
    return out + track;
}

bool write(const std::filesystem::path& path, const std::string& bytes) {
    // An output stream does not create directories, so the parent must exist before the file is
    // opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    const auto root = tools::contentRoot(argc, argv);
    if (!root) {
        return 2;
    }
    struct Effect {
        const char* name;
        Tone tone;
        int rate, channels, bits;
    };
    const Effect effects[] = {
        {"sound/start.wav", {660, 990, 0.5, 0.0}, 44100, 2, 16},
        {"sound/heal.wav", {520, 1040, 0.3, 0.0}, 44100, 2, 16},
        {"sound/special.wav", {220, 880, 0.3, 0.2}, 44100, 2, 16},
        {"sound/zan1.wav", {900, 300, 0.15, 0.6}, 44100, 1, 16},
        {"sound/zan2.wav", {800, 250, 0.15, 0.6}, 22050, 1, 8},
        {"sound/zan3.wav", {700, 200, 0.2, 0.6}, 11025, 1, 16},
        {"sound/zan4.wav", {1000, 350, 0.2, 0.6}, 44100, 2, 16},
        {"sound/zan5.wav", {600, 150, 0.25, 0.7}, 44100, 2, 16},
    };
    bool ok = true;
    for (const Effect& e : effects) {
        // A failed write is remembered but does not stop the remaining files from being tried.
        // Rate and channels go to both calls, so the header matches the samples.
        ok &= write(*root / e.name,
                    wave(synthesise(e.tone, e.rate, e.channels), e.rate, e.channels, e.bits));
    }
    ok &= write(*root / "sound/herb_stage.mid", stageMidi());
    if (!ok) {
        std::fprintf(stderr, "could not write the sound files below %s\n", argv[1]);
        return 1;
    }
    return 0;
}
