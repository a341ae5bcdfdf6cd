#include "platform/midi/MidiSynth.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/midi/MidiSegment.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::size_t threadsOfThisProcess() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++n;
    }
    return n;
}

bool fontInstalled() {
    return std::filesystem::exists(platform::midi::kDefaultSoundFont);
}

// A song of one note on each of the programs given (channel 0 up).
platform::midi::MidiSegment songOf(std::initializer_list<std::uint8_t> programs) {
    auto song = std::make_shared<platform::midi::MidiSong>();
    std::uint8_t channel = 0;
    for (std::uint8_t program : programs) {
        song->events.push_back({0.0, 0, static_cast<std::uint8_t>(0xC0 | channel), program, 0});
        song->events.push_back({0.0, 0, static_cast<std::uint8_t>(0x90 | channel), 60, 100});
        ++channel;
    }
    song->events.push_back({22050.0, 480, 0x80, 60, 0});
    song->endTick = 480;
    song->endFrame = 22050.0;
    song->segments.push_back({0, 0.0, 22050.0 / 480});
    return platform::midi::MidiSegment(std::move(song));
}

struct SynthFixture {
    platform::audio::HeadlessAudioBackend backend;
    std::unique_ptr<platform::audio::AudioDevice> device;
    std::unique_ptr<platform::midi::MidiSynth> synth;

    SynthFixture() {
        EXPECT_FALSE(platform::audio::failed(backend.createDevice(device)));
        synth = platform::midi::MidiSynth::create(*device);
        EXPECT_NE(synth, nullptr);
    }
};

// Loading the soundfont must not leave a pool of idle threads behind (a
// parallel load would keep one per processor for the rest of the run).
TEST(MidiSynth, LoadingTheSoundFontLeavesNoThreadBehind) {
    if (!fontInstalled()) {
        GTEST_SKIP() << "the General MIDI soundfont (timgm6mb-soundfont) is not installed";
    }
    SynthFixture f;
    const platform::midi::MidiSegment segment = songOf({73});
    const std::size_t before = threadsOfThisProcess();
    ASSERT_TRUE(f.synth->download(segment));
    EXPECT_GT(f.synth->soundFontSampleBytes(), 0);
    EXPECT_EQ(threadsOfThisProcess(), before);
}

// Each song brings the presets it plays that the synthesiser lacks, and
// only those; a song loaded while another sounds takes the synthesiser off
// the mixer for the load and gives it back, still playing.
TEST(MidiSynth, SongsLoadOnlyThePresetsTheyAddAndKeepPlayingAcrossALoad) {
    if (!fontInstalled()) {
        GTEST_SKIP() << "the General MIDI soundfont (timgm6mb-soundfont) is not installed";
    }
    SynthFixture f;
    ASSERT_TRUE(f.synth->initAudio());
    const platform::midi::MidiSegment flute = songOf({73});
    ASSERT_TRUE(f.synth->download(flute));
    const std::int64_t fluteBytes = f.synth->soundFontSampleBytes();
    ASSERT_GT(fluteBytes, 0);
    ASSERT_TRUE(f.synth->download(songOf({73})));
    EXPECT_EQ(f.synth->soundFontSampleBytes(), fluteBytes) << "nothing new to load";
    ASSERT_TRUE(f.synth->download(
        platform::midi::MidiSegment(std::make_shared<platform::midi::MidiSong>())));
    EXPECT_EQ(f.synth->soundFontSampleBytes(), fluteBytes) << "a song of no notes needs nothing";

    ASSERT_TRUE(f.synth->play(flute, 0, true));
    const auto loud = [&] {
        const std::vector<std::int16_t> out = f.device->mixer().render(4096);
        return std::any_of(out.begin(), out.end(), [](std::int16_t v) { return v != 0; });
    };
    EXPECT_TRUE(loud());
    ASSERT_TRUE(f.synth->download(songOf({73, 32})));
    const std::int64_t withBass = f.synth->soundFontSampleBytes();
    EXPECT_GT(withBass, fluteBytes);
    EXPECT_LT(withBass, 5'000'000) << "far from the whole font's 5.8 MB of samples";
    EXPECT_TRUE(f.synth->isPlaying(flute));
    EXPECT_TRUE(loud());
}

TEST(MidiSynth, AMissingSoundFontLoadsNothing) {
    SynthFixture f;
    f.synth->setSoundFontPath("/nonexistent/none.sf2");
    EXPECT_FALSE(f.synth->download(songOf({73})));
    EXPECT_EQ(f.synth->soundFontSampleBytes(), 0);
}

} // namespace
