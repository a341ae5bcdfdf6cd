// The audio thread's cost per second of output (16 effects of mixed formats,
// some resampled, plus one piece of MIDI music, all through the sound
// library), and the cost of decoding streamed Ogg music, as shares of a core.
#include "platform/audio/HeadlessAudio.h"
#include "platform/audio/VorbisEncoder.h"
#include "sound/LDirectAudio.h"
#include "sound/OggFile.h"
#include "sound/SoundMIDI.h"
#include "sound/SoundWave.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace platform::audio;

// A temporary directory for the sounds, the working directory while it lives.
class Scratch {
public:
    Scratch()
        : previous_(std::filesystem::current_path()),
          path_(std::filesystem::temp_directory_path() / "suiryo_audio_bench") {
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~Scratch() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

void put(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// One second of a busy pattern as a PCM WAVE file.
std::string wave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    const std::uint32_t align = channels * bits / 8;
    const std::uint32_t bytes = rate * align;
    std::string out = "RIFF";
    put(out, 36 + bytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, channels, 2);
    put(out, rate, 4);
    put(out, rate * align, 4);
    put(out, align, 2);
    put(out, bits, 2);
    out += "data";
    put(out, bytes, 4);
    for (std::uint32_t i = 0; i < bytes; ++i) {
        out += static_cast<char>(i * 37);
    }
    return out;
}

// Music of three-note piano chords, one a beat at 120 bpm, for 32 s.
std::string smf() {
    std::string track = std::string("\x00\xC0\x00", 3);
    for (int i = 0; i < 64; ++i) {
        track += std::string("\x00\x90\x3C\x64\x00\x90\x40\x64\x00\x90\x43\x64", 12);
        track += std::string("\x83\x60\x80\x3C\x00\x00\x80\x40\x00\x00\x80\x43\x00", 13);
    }
    track += std::string("\x00\xFF\x2F\x00", 4);
    std::string out = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0MTrk", 18);
    const auto size = static_cast<std::uint32_t>(track.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((size >> shift) & 0xFF);
    }
    return out + track;
}

// The game's sound set-up on the headless output: the device as the
// program creates it, sixteen looping effects in four formats (three of them
// resampled) and one piece of MIDI music, each through the sound library.
struct GameSounds {
    explicit GameSounds(bool effects, bool music) {
        setAudioBackend(&backend);
        device.create(nullptr);
        const struct {
            std::uint16_t channels;
            std::uint32_t rate;
            std::uint16_t bits;
        } formats[] = {{2, 44100, 16}, {1, 44100, 16}, {1, 22050, 8}, {1, 11025, 16}};
        for (int i = 0; effects && i < 16; ++i) {
            const auto& f = formats[i % 4];
            const std::string name = std::string("e").append(std::to_string(i)).append(".wav");
            scratch.write(name, wave(f.channels, f.rate, f.bits));
            auto sound = std::make_unique<llib::sound::SoundWave>();
            sound->read(&device, name.c_str(), 1);
            sound->setVolume(50);
            sound->play(true);
            sounds.push_back(std::move(sound));
        }
        if (music) {
            scratch.write("m.mid", smf());
            midi = std::make_unique<llib::sound::SoundMIDI>();
            midi->read(&device, "m.mid", 1);
            playing = midi->isDownloaded() && midi->play(true);
        }
    }
    ~GameSounds() {
        sounds.clear();
        midi.reset();
        device.release();
        setAudioBackend(nullptr);
    }
    GameSounds(const GameSounds&) = delete;
    GameSounds& operator=(const GameSounds&) = delete;

    Scratch scratch;
    HeadlessAudioBackend backend;
    llib::sound::LDirectAudio device;
    std::vector<std::unique_ptr<llib::sound::SoundWave>> sounds;
    std::unique_ptr<llib::sound::SoundMIDI> midi;
    bool playing = false;
};

// Renders about one second of output per iteration in the SDL callback's
// blocks of 512 frames and reports the time taken as a fraction of that
// second: the share of one core the audio thread needs.
void measureOneSecondBlocks(benchmark::State& state, Mixer& mixer) {
    std::vector<std::int16_t> out(512 * 2);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int block = 0; block < 44100 / 512; ++block) {
            mixer.render(out.data(), 512);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["core_share_percent"] =
        100.0 * seconds / (static_cast<double>(state.iterations()) * (44032.0 / 44100.0));
}

void BM_MixSixteenVoicesAndMidi(benchmark::State& state) {
    GameSounds game(true, true);
    measureOneSecondBlocks(state, game.device.sound->mixer());
    state.SetLabel(game.playing ? "16 effects + MIDI music (goal: below 1 %)"
                                : "16 effects (no soundfont: MIDI silent)");
}
BENCHMARK(BM_MixSixteenVoicesAndMidi)->Unit(benchmark::kMillisecond);

void BM_MixSixteenVoicesOnly(benchmark::State& state) {
    GameSounds game(true, false);
    measureOneSecondBlocks(state, game.device.sound->mixer());
}
BENCHMARK(BM_MixSixteenVoicesOnly)->Unit(benchmark::kMillisecond);

void BM_MidiMusicOnly(benchmark::State& state) {
    GameSounds game(false, true);
    measureOneSecondBlocks(state, game.device.sound->mixer());
}
BENCHMARK(BM_MidiMusicOnly)->Unit(benchmark::kMillisecond);

void BM_DecodeStreamedOgg(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "suiryo_bench_music.ogg";
    {
        std::vector<std::int16_t> pcm(44100 * 2 * 10);
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            pcm[i] = static_cast<std::int16_t>(
                std::lround(8000.0 * std::sin(static_cast<double>(i / 2) * 0.05 + (i % 2))));
        }
        const auto bytes = encodeVorbis(pcm, 2, 44100);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    llib::sound::OggFile file;
    file.open(path.string().c_str());
    file.loopAtEnd = true;
    // One second of music per iteration, in the stream's half-buffer refills.
    std::vector<std::uint8_t> half(264600);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::uint32_t n = 0;
        file.readWaveToBuffer(half.data(), static_cast<std::uint32_t>(half.size()), &n);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(half.data());
    }
    state.counters["core_share_percent"] =
        100.0 * seconds / (static_cast<double>(state.iterations()) * 1.5);
    std::filesystem::remove(path);
}
BENCHMARK(BM_DecodeStreamedOgg)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
