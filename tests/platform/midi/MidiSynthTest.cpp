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

// Loading the soundfont must not leave a pool of idle threads behind (a
// parallel load would keep one per processor for the rest of the run).
TEST(MidiSynth, LoadingTheSoundFontLeavesNoThreadBehind) {
    if (!std::filesystem::exists(platform::midi::kDefaultSoundFont)) {
        GTEST_SKIP() << "the General MIDI soundfont (timgm6mb-soundfont) is not installed";
    }
    platform::audio::HeadlessAudioBackend backend;
    std::unique_ptr<platform::audio::AudioDevice> device;
    ASSERT_FALSE(platform::audio::failed(backend.createDevice(device)));
    auto synth = platform::midi::MidiSynth::create(*device);
    ASSERT_NE(synth, nullptr);
    const platform::midi::MidiSegment segment(std::make_shared<platform::midi::MidiSong>());
    const std::size_t before = threadsOfThisProcess();
    ASSERT_TRUE(synth->download(segment));
    EXPECT_EQ(threadsOfThisProcess(), before);
}

} // namespace
