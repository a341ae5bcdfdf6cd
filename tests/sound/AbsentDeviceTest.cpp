// Sounds on an audio device whose creation failed: after the device's one
// box, every kind of sound loads silently and answers every call without a
// box, and none of them claims to play.

#include "platform/audio/AudioDevice.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/text/TextCodec.h"
#include "sound/LDirectAudio.h"
#include "sound/SoundMIDI.h"
#include "sound/SoundManager.h"
#include "sound/SoundOgg.h"
#include "sound/SoundWave.h"
#include "sound/StreamingSoundOgg.h"
#include "sound/StreamingSoundWave.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/Headless.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace soundtest {
namespace {

using llib::sound::ISound;

// One set-up step to break. inject only raises a flag in the faults it is given, so it must run
// before the device is created. The captureless lambdas in kFaults convert to this plain function
// pointer, which fixes the type behind their auto&.
struct DeviceFault {
    const char* name;
    void (*inject)(platform::audio::DeviceFaults&);
};

// Every set-up step that leaves the program without a device, answered with
// a box by create.
const DeviceFault kFaults[] = {
    {"device", [](auto& f) { f.create = true; }},
    {"level", [](auto& f) { f.cooperativeLevel = true; }},
    {"primary buffer", [](auto& f) { f.primaryBuffer = true; }},
    {"primary format", [](auto& f) { f.primaryFormat = true; }},
};

// One kind of sound with a file to load into it. make builds a new object on each call, so no
// playing, volume or loop state passes from one fault to the next.
struct Kind {
    const char* name;
    std::unique_ptr<ISound> (*make)();
    const char16_t* path;
};

// The e and m names must match the files SetUp writes, and the missing names must stay unwritten.
// A new row also has to be a type that position can cast.
const Kind kKinds[] = {
    {"SoundWave", [] { return std::unique_ptr<ISound>(new llib::sound::SoundWave()); }, u"e.wav"},
    {"SoundOgg", [] { return std::unique_ptr<ISound>(new llib::sound::SoundOgg()); }, u"e.ogg"},
    {"StreamingSoundWave",
     [] { return std::unique_ptr<ISound>(new llib::sound::StreamingSoundWave()); }, u"m.wav"},
    {"StreamingSoundOgg",
     [] { return std::unique_ptr<ISound>(new llib::sound::StreamingSoundOgg()); }, u"m.ogg"},
    {"SoundMIDI", [] { return std::unique_ptr<ISound>(new llib::sound::SoundMIDI()); }, u"m.mid"},
    // A missing file is no different: nothing is opened.
    {"SoundWave, missing file",
     [] { return std::unique_ptr<ISound>(new llib::sound::SoundWave()); }, u"missing.wav"},
    {"StreamingSoundOgg, missing file",
     [] { return std::unique_ptr<ISound>(new llib::sound::StreamingSoundOgg()); }, u"missing.ogg"},
    {"SoundMIDI, missing file",
     [] { return std::unique_ptr<ISound>(new llib::sound::SoundMIDI()); }, u"missing.mid"},
};

// The sound's own rewind: reset for the buffer sounds, rewind for MIDI.
bool position(ISound& sound) {
    // The pointer cast yields null for a sound that is not a SoundWave, which sends it on to the
    // MIDI branch. There the reference cast throws std::bad_cast for a sound that is not a
    // SoundMIDI either, so a new family of sounds needs its own branch.
    if (auto* wave = dynamic_cast<llib::sound::SoundWave*>(&sound)) {
        return wave->reset();
    }
    return dynamic_cast<llib::sound::SoundMIDI&>(sound).rewind();
}

// One step of the script run on a sound. The lambdas fold the return value and the state
// afterwards into one bool, so the test loop needs a single check per step.
struct Call {
    const char* name;
    bool (*run)(ISound&); // true: the call answered as a silent sound should
};

// The order matters, because all steps run in turn on the same object. The second pause meets an
// already paused sound, the second stop an already stopped one, and the last play comes after
// both.
const Call kCalls[] = {
    {"isPlaying before play", [](ISound& s) { return !s.isPlaying(); }},
    {"play", [](ISound& s) { return s.play(false); }},
    {"isPlaying after play", [](ISound& s) { return !s.isPlaying(); }},
    {"play again, looping", [](ISound& s) { return s.play(true) && s.isLoop(); }},
    {"setVolume",
     [](ISound& s) {
         // The volume is remembered although there is no buffer to apply it to, so 40 has to read
         // back as 40.
         s.setVolume(40);
         return s.getVolume() == 40;
     }},
    {"setPan",
     [](ISound& s) {
         // Nothing is read back here, so the step passes by itself and the box count taken after
         // it is the real check.
         s.setPan(-30);
         return true;
     }},
    {"pause", [](ISound& s) { return s.pause(); }},
    {"pause again", [](ISound& s) { return s.pause() && !s.isPlaying(); }},
    {"position", [](ISound& s) { return position(s); }},
    {"stop", [](ISound& s) { return s.stop(); }},
    {"stop again", [](ISound& s) { return s.stop(); }},
    {"isPlaying after stop", [](ISound& s) { return !s.isPlaying(); }},
    {"play after stop", [](ISound& s) { return s.play(false) && !s.isPlaying(); }},
};

// Joins the recorded boxes as " [caption: text]" for failure messages, converted to UTF-8 so that
// they can go to a narrow stream. With no boxes it gives an empty string.
std::string boxList() {
    std::string out;
    for (const auto& r : testsupport::boxes().records()) {
        out += " [" + platform::utf16ToUtf8(r.caption) + ": " + platform::utf16ToUtf8(r.text) + "]";
    }
    return out;
}

// Puts real, readable files on disk, so that silence comes from the device and not from bad input.
// The backend and the box record are shared with the whole program, hence the clean-up on both
// sides of a test.
class AbsentDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // pattern takes frames and channels: 4410 frames at 44100 Hz last a tenth of a second, and
        // the 44100 frames of m.wav a full second.
        dir.write("e.wav", wave16(pattern(4410, 2), 2, 44100));
        dir.write("m.wav", wave16(pattern(44100, 2), 2, 44100));
        dir.write("e.ogg", ogg(pattern(4410, 2), 2, 44100));
        dir.write("m.ogg", ogg(pattern(44100, 2), 2, 44100));
        dir.write("m.mid", smf(2));
        platform::audio::setAudioBackend(&backend);
        testsupport::boxes().clear();
    }
    void TearDown() override {
        // The backend is a member of the fixture, so the global pointer to it has to go before the
        // fixture is destroyed.
        platform::audio::setAudioBackend(nullptr);
        testsupport::boxes().clear();
    }

    testsupport::TempDir dir;
    platform::audio::HeadlessAudioBackend backend;
};

TEST_F(AbsentDevice, EverySoundLoadsAndAnswersSilentlyWithoutABox) {
    for (const DeviceFault& fault : kFaults) {
        // The backend serves all rounds. Without this reset the faults would pile up, and an
        // earlier step would fail in place of the one under test.
        backend.faults = {};
        fault.inject(backend.faults);
        llib::sound::LDirectAudio device;
        EXPECT_FALSE(device.create(nullptr)) << fault.name;
        EXPECT_FALSE(device.isPresent()) << fault.name;
        EXPECT_GE(testsupport::boxes().count(), 1u) << fault.name;
        // Drops the device's own boxes, so that each count below belongs to the sound alone.
        testsupport::boxes().clear();
        for (const Kind& kind : kKinds) {
            const std::string where = std::string(fault.name) + " / " + kind.name;
            std::unique_ptr<ISound> sound = kind.make();
            EXPECT_TRUE(sound->read(&device, kind.path, 1)) << where << ": loads as a silent sound";
            EXPECT_EQ(testsupport::boxes().count(), 0u) << where << ", read:" << boxList();
            for (const Call& call : kCalls) {
                EXPECT_TRUE(call.run(*sound)) << where << ", " << call.name;
                EXPECT_EQ(testsupport::boxes().count(), 0u)
                    << where << ", " << call.name << ":" << boxList();
                // Clearing after each call keeps one unexpected box from being counted against the
                // calls that follow.
                testsupport::boxes().clear();
            }
            // Destroys the sound here, while the device still exists, so that boxes shown by its
            // destructor are counted too.
            sound.reset();
            EXPECT_EQ(testsupport::boxes().count(), 0u) << where << ", delete:" << boxList();
        }
    }
}

TEST_F(AbsentDevice, TheManagerHandsOutSilentSoundsWithoutABox) {
    backend.faults.create = true;
    llib::sound::SoundManager manager;
    EXPECT_FALSE(manager.createDevice(nullptr));
    ASSERT_EQ(testsupport::boxes().count(), 1u);
    testsupport::boxes().clear();
    // These pointers stay owned by the manager and are not deleted here. Indexes 0 and 4, used
    // below, are the effect e.wav and the music m.mid.
    ISound* sounds[] = {manager.getSE(u"e.wav"),  manager.getSE(u"e.ogg"),
                        manager.getBGM(u"m.wav"), manager.getBGM(u"m.ogg"),
                        manager.getBGM(u"m.mid"), manager.getStartSE()};
    for (ISound* sound : sounds) {
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->play(true));
        EXPECT_FALSE(sound->isPlaying());
    }
    EXPECT_EQ(manager.getSE(u"e.wav"), sounds[0]) << "still cached by path";
    manager.setSEVolume(30);
    manager.setBGMVolume(60);
    // The volumes were set after the sounds were loaded, so this shows that a change reaches
    // existing sounds, and that effects and music keep separate levels.
    EXPECT_EQ(sounds[0]->getVolume(), 30);
    EXPECT_EQ(sounds[4]->getVolume(), 60);
    manager.releaseAll();
    EXPECT_EQ(testsupport::boxes().count(), 0u) << boxList();
    // An extension the manager does not know is still refused with its box.
    EXPECT_EQ(manager.getSE(u"e.mid"), nullptr);
    // The count was zero just before, so this one box comes from the refused getSE.
    EXPECT_EQ(testsupport::boxes().count(), 1u);
}

// The counterpart to the silent cases: with a device present, a failed load is reported and the
// sound is not treated as silent.
TEST_F(AbsentDevice, AMissingFileOnAWorkingDeviceKeepsItsBoxes) {
    llib::sound::LDirectAudio device;
    ASSERT_TRUE(device.create(nullptr));
    EXPECT_TRUE(device.isPresent());
    llib::sound::SoundWave effect;
    EXPECT_FALSE(effect.read(&device, u"missing.wav", 1));
    EXPECT_GE(testsupport::boxes().count(), 1u);
    testsupport::boxes().clear();
    EXPECT_FALSE(effect.play(false));
    const auto records = testsupport::boxes().records();
    // play asks isPlaying first, and with no buffer loaded both complain, in that order. The size
    // is asserted because the lines below index the records.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].caption, u"SoundWave::isPlaying()");
    EXPECT_EQ(records[1].caption, u"SoundWave::play()");
    EXPECT_EQ(records[1].text, u"バッファーにデータがありません。");
    testsupport::boxes().clear();
    device.release();
    EXPECT_FALSE(device.isPresent());
}

} // namespace
} // namespace soundtest
