// The mixer's cost per second of output (16 voices of mixed formats, some
// resampled, plus one MIDI stream), and the cost of decoding streamed Ogg
// music, both as a fraction of real time.
#include "platform/audio/HeadlessAudio.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/VorbisEncoder.h"
#include "platform/midi/MidiSegment.h"
#include "platform/midi/MidiSynth.h"
#include "sound/OggFile.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using namespace platform::audio;

std::unique_ptr<SoundBuffer> voice(Mixer& mixer, std::uint16_t channels, std::uint32_t rate,
                                   std::uint16_t bits) {
    BufferDesc desc;
    desc.flags = kCapsCtrlVolume | kCapsCtrlPan;
    desc.format.formatTag = kFormatPcm;
    desc.format.channels = channels;
    desc.format.samplesPerSec = rate;
    desc.format.bitsPerSample = bits;
    desc.format.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    desc.format.avgBytesPerSec = rate * desc.format.blockAlign;
    desc.bufferBytes = rate * desc.format.blockAlign; // one second
    std::unique_ptr<SoundBuffer> out;
    if (failed(mixer.createBuffer(desc, out))) {
        return nullptr;
    }
    void* p = nullptr;
    std::uint32_t n = 0;
    (void)out->lock(0, 0, &p, &n, nullptr, nullptr, kLockEntireBuffer);
    auto* bytes = static_cast<std::uint8_t*>(p);
    for (std::uint32_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 37);
    }
    (void)out->unlock(p, n, nullptr, 0);
    (void)out->setVolume(-600);
    (void)out->setPan(static_cast<std::int32_t>(rate % 2000) - 1000);
    (void)out->play(kPlayLooping);
    return out;
}

std::vector<std::uint8_t> smf() {
    std::string track = std::string("\x00\xC0\x00", 3);
    for (int i = 0; i < 64; ++i) {
        track += std::string("\x00\x90\x3C\x64\x00\x90\x40\x64\x00\x90\x43\x64", 12);
        track += std::string("\x83\x60\x80\x3C\x00\x00\x80\x40\x00\x00\x80\x43\x00", 13);
    }
    track += std::string("\x00\xFF\x2F\x00", 4);
    std::string out = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0MTrk", 18);
    const auto size = static_cast<std::uint32_t>(track.size());
    out += static_cast<char>(size >> 24);
    out += static_cast<char>(size >> 16);
    out += static_cast<char>(size >> 8);
    out += static_cast<char>(size);
    out += track;
    return std::vector<std::uint8_t>(out.begin(), out.end());
}

// Sixteen looping voices in four formats, three of them resampled.
std::vector<std::unique_ptr<SoundBuffer>> sixteenVoices(Mixer& mixer) {
    std::vector<std::unique_ptr<SoundBuffer>> voices;
    const struct {
        std::uint16_t channels;
        std::uint32_t rate;
        std::uint16_t bits;
    } formats[] = {{2, 44100, 16}, {1, 44100, 16}, {1, 22050, 8}, {1, 11025, 16}};
    for (int i = 0; i < 16; ++i) {
        const auto& f = formats[i % 4];
        voices.push_back(voice(mixer, f.channels, f.rate, f.bits));
    }
    return voices;
}

// Renders about one second of output per iteration (86 blocks of 512
// frames) and reports the time taken as a fraction of that second.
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
    state.counters["fraction_of_real_time"] =
        seconds / (static_cast<double>(state.iterations()) * (44032.0 / 44100.0));
}

void BM_MixSixteenVoicesAndMidi(benchmark::State& state) {
    HeadlessAudioBackend backend;
    std::unique_ptr<AudioDevice> device;
    (void)backend.createDevice(device);
    Mixer& mixer = device->mixer();
    const auto voices = sixteenVoices(mixer);
    auto synth = platform::midi::MidiSynth::create(*device);
    auto segment = platform::midi::MidiSegment::parse(smf());
    const bool midi = synth && synth->initAudio() && segment && synth->download(*segment) &&
                      synth->play(*segment, 0, true);
    measureOneSecondBlocks(state, mixer);
    state.SetLabel(midi ? "16 voices + MIDI" : "16 voices (no soundfont: MIDI silent)");
}
BENCHMARK(BM_MixSixteenVoicesAndMidi)->Unit(benchmark::kMillisecond);

void BM_MixSixteenVoicesOnly(benchmark::State& state) {
    Mixer mixer;
    const auto voices = sixteenVoices(mixer);
    measureOneSecondBlocks(state, mixer);
}
BENCHMARK(BM_MixSixteenVoicesOnly)->Unit(benchmark::kMillisecond);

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
    state.counters["fraction_of_real_time"] =
        seconds / (static_cast<double>(state.iterations()) * 1.5);
    std::filesystem::remove(path);
}
BENCHMARK(BM_DecodeStreamedOgg)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
