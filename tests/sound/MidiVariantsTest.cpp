// Corrupt MIDI music never freezes the program nor floods its output: each
// variant of a small generated file is refused or plays as far as it is
// readable, and the program's calls never wait behind a slow render.

#include "foundation/excp/Exception.h"
#include "platform/audio/AudioDevice.h"
#include "platform/midi/MidiSynth.h"
#include "platform/midi/SynthLog.h"
#include "sound/SoundMIDI.h"
#include "sound/SoundManager.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/Headless.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace soundtest {
namespace {

using Clock = std::chrono::steady_clock;
using llib::sound::SoundMIDI;

// The layout of the epilogue's music: the header, then one track whose
// first event is a tempo meta event (its 0xFF at offset 23), a few notes
// and the end of track.
std::string epilogue() {
    std::string track("\x00\xFF\x51\x03\x07\xA1\x20\x00\xC0\x49\x00\xC1\x30\x00\x91\x39\x3C", 17);
    for (char note : {69, 72, 74, 76}) {
        track += std::string("\x00\x90", 2) + note + '\x5A';
        track += std::string("\x83\x60\x80", 3) + note + '\0';
    }
    track += std::string("\x00\x81\x39\x00\x00\xFF\x2F\x00", 8);
    return smfWith(track);
}

void setTrackLength(std::string& bytes, std::uint32_t length) {
    for (int i = 0; i < 4; ++i) {
        bytes[18 + i] = static_cast<char>(length >> (24 - 8 * i));
    }
}

// Inserts events at the start of the track, its length adjusted.
std::string inserted(const std::string& events) {
    std::string bytes = epilogue();
    bytes.insert(22, events);
    setTrackLength(bytes, static_cast<std::uint32_t>(bytes.size() - 22));
    return bytes;
}

struct Variant {
    const char* name;
    std::string bytes;
    bool refused;
};

std::vector<Variant> variants() {
    std::vector<Variant> out;
    out.push_back({"unchanged", epilogue(), false});
    std::string smpte = epilogue();
    smpte[12] = '\xE7';
    smpte[13] = '\x28';
    out.push_back({"division SMPTE", smpte, false});
    std::string lost = epilogue();
    lost[23] = '\x0F';
    out.push_back({"lost meta status", lost, true});
    std::string noEnd = epilogue();
    noEnd.erase(noEnd.size() - 3);
    setTrackLength(noEnd, static_cast<std::uint32_t>(noEnd.size() - 22));
    out.push_back({"no end of track", noEnd, false});
    std::string empty = epilogue();
    setTrackLength(empty, 0);
    out.push_back({"track length 0", empty, false});
    out.push_back(
        {"huge meta text", inserted(std::string("\x00\xFF\x01\x8F\xFF\xFF\x7F", 7)), true});
    out.push_back({"meta text of 0x0FFFFFFF",
                   inserted(std::string("\x00\xFF\x01\xFF\xFF\xFF\x7F", 7)), true});
    out.push_back(
        {"sysex of 0x0FFFFFFF", inserted(std::string("\x00\xF0\xFF\xFF\xFF\x7F", 6)), true});
    return out;
}

// Everything written to stderr while it lives goes to a file instead.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()) {
        std::fflush(stderr);
        saved_ = dup(2);
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() {
        restore();
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    long bytes() {
        std::fflush(stderr);
        return static_cast<long>(lseek(fileno(file_), 0, SEEK_END));
    }
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, 2);
            close(saved_);
            saved_ = -1;
        }
    }

private:
    std::FILE* file_;
    int saved_ = -1;
};

class MidiVariants : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        if (!std::filesystem::exists(platform::midi::kDefaultSoundFont)) {
            GTEST_SKIP() << "the General MIDI soundfont (timgm6mb-soundfont) is not installed";
        }
    }

    // Loads the file; false when it is refused with the load failure.
    bool load(SoundMIDI& music, const std::string& bytes) {
        dir.write("end.mid", bytes);
        try {
            return music.read(&device, u"end.mid", 1);
        } catch (const llib::excp::FileNotFoundException&) {
            return false;
        }
    }
};

TEST_F(MidiVariants, EachIsRefusedOrPlaysWithBoundedOutput) {
    for (const Variant& v : variants()) {
        StderrCapture capture;
        SoundMIDI music;
        const bool loaded = load(music, v.bytes);
        EXPECT_EQ(loaded, !v.refused) << v.name;
        if (loaded) {
            ASSERT_TRUE(music.play(true)) << v.name;
            render(512); // the earlier music's last block dies away
            int peak = 0;
            for (int block = 1; block < 3 * 44100 / 512; ++block) {
                for (std::int16_t s : render(512)) {
                    peak = std::max(peak, std::abs(static_cast<int>(s)));
                }
            }
            EXPECT_TRUE(music.isPlaying()) << v.name;
            // What is readable plays; an empty track is silence.
            EXPECT_EQ(peak > 100, std::string(v.name) != "track length 0") << v.name;
            EXPECT_TRUE(music.stop());
        } else {
            EXPECT_THROW(music.play(true), llib::excp::Exception) << v.name;
        }
        music.release();
        const long written = capture.bytes();
        capture.restore();
        EXPECT_LT(written, 1024) << v.name;
    }
}

TEST_F(MidiVariants, TheProgramsCallsNeverWaitBehindASlowRender) {
    // Every render sleeps 150 ms holding the synthesiser; the calls of the
    // program's thread must not wait for one.
    device.performance->setRenderDelay(std::chrono::milliseconds(150));
    std::atomic<bool> running{true};
    SoundMIDI warm; // the soundfont loads before the render thread starts
    ASSERT_TRUE(load(warm, epilogue()));
    std::thread audio([&] {
        while (running.load()) {
            render(512);
        }
    });
    auto longest = Clock::duration::zero();
    auto timed = [&](auto call) {
        const auto start = Clock::now();
        call();
        longest = std::max(longest, Clock::now() - start);
    };
    for (const Variant& v : variants()) {
        SoundMIDI music;
        if (!load(music, v.bytes)) {
            continue;
        }
        timed([&] { EXPECT_TRUE(music.play(true)) << v.name; });
        timed([&] { EXPECT_TRUE(music.isPlaying()) << v.name; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        timed([&] { music.setVolume(50); });
        timed([&] { EXPECT_TRUE(music.pause()) << v.name; });
        timed([&] { EXPECT_TRUE(music.pause()) << v.name; });
        timed([&] { EXPECT_TRUE(music.stop()) << v.name; });
        timed([&] { music.release(); });
    }
    running.store(false);
    audio.join();
    EXPECT_LT(longest, std::chrono::milliseconds(75))
        << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
}

TEST_F(MidiVariants, TheSynthesisersMessagesAreRateLimited) {
    using platform::midi::SynthLog;
    SynthLog::resetCounts();
    StderrCapture capture;
    for (int i = 0; i < 100000; ++i) {
        SynthLog::message(SynthLog::kWarning, "a warning repeated without end");
        SynthLog::message(SynthLog::kInfo, "chatter");
        // Channels no song plays have no preset in the cut-down soundfont.
        SynthLog::message(SynthLog::kWarning, "No preset found on channel 4 [bank=0 prog=0]");
    }
    const long written = capture.bytes();
    capture.restore();
    EXPECT_EQ(SynthLog::received(), 100000u);
    EXPECT_EQ(SynthLog::suppressed(), 100000u - SynthLog::kShownMessages);
    // Eight messages in full, then a count at 10, 100, ... 10000.
    EXPECT_GT(written, 8 * 40);
    EXPECT_LT(written, 1024);
    SynthLog::resetCounts();
}

// Waits (up to a bound) until the synthesiser has played past the tick.
bool playsPast(llib::sound::SoundManager& manager, int tick) {
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < until) {
        if (manager.getDevice().performance->currentTick() > tick) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(MidiOnSdl, ASceneChangeWhileMidiMusicPlaysOnTheRealOutput) {
    if (!std::filesystem::exists(platform::midi::kDefaultSoundFont)) {
        GTEST_SKIP() << "the General MIDI soundfont (timgm6mb-soundfont) is not installed";
    }
    testsupport::TempDir dir;
    dir.write("sound/a.mid", epilogue());
    dir.write("sound/b.mid", gmSong());
    platform::audio::setAudioBackend(nullptr);
    const AudioDriver driver("dummy");
    testsupport::boxes().clear();
    auto started = Clock::now();
    {
        llib::sound::SoundManager manager;
        ASSERT_TRUE(manager.createDevice(nullptr));
        manager.getDevice().performance->setRenderDelay(std::chrono::milliseconds(5));
        llib::sound::ISound* first = manager.getBGM(u"sound/a.mid");
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(first->play(true));
        ASSERT_TRUE(playsPast(manager, 100));
        started = Clock::now();
        manager.releaseAll(); // the scene change
        EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(100));
        llib::sound::ISound* second = manager.getBGM(u"sound/b.mid");
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(second->play(true));
        EXPECT_TRUE(second->isPlaying());
        ASSERT_TRUE(playsPast(manager, 100));
        started = Clock::now();
    }
    // Teardown (every sound, then the device and its output) while it plays.
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(500));
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

} // namespace
} // namespace soundtest
