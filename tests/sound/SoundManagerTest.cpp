/*
 * Checks how a SoundManager caches, levels and frees the sounds it hands out, on a headless
 * backend with generated files. The manager creates its own device, so the backend has to be
 * installed first and removed after the manager is gone. Effects and music are looked up apart, by
 * path, and each kind has its own volume. The pointers belong to the manager, so the tests free
 * none of them.
 */
#include "sound/SoundManager.h"

#include "foundation/excp/Exception.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/audio/SoundBuffer.h"
#include "sound/SoundWave.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/support/Headless.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace soundtest {
namespace {

using llib::sound::ISound;
using llib::sound::SoundManager;

class Manager : public ::testing::Test {
protected:
    void SetUp() override {
        platform::audio::setAudioBackend(&backend);
        testsupport::boxes().clear();
        dir.write("sound/e.wav", wave16(pattern(441, 2), 2, 44100));
        dir.write("sound/m.wav", wave16(pattern(44100, 2), 2, 44100));
        dir.write("sound/e.ogg", ogg(pattern(4410, 2), 2, 44100));
        manager = std::make_unique<SoundManager>();
        ASSERT_TRUE(manager->createDevice(nullptr));
    }
    void TearDown() override {
        // The manager and its device go before the backend they run on.
        manager.reset();
        platform::audio::setAudioBackend(nullptr);
        testsupport::boxes().clear();
    }

    testsupport::TempDir dir;
    platform::audio::HeadlessAudioBackend backend;
    std::unique_ptr<SoundManager> manager;
};

// The second request writes the effect volume, 100 here, over the 10 set by hand, so a sound's own
// volume lasts only until the next request.
TEST_F(Manager, CachesByPathAndAppliesTheVolumeOnEveryRequest) {
    ISound* a = manager->getSE(u"sound/e.wav");
    ASSERT_NE(a, nullptr);
    a->setVolume(10);
    ISound* b = manager->getSE(llib::LString(u"sound/e.wav"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->getVolume(), 100);
    // The same path as music is another object.
    ISound* music = manager->getBGM(u"sound/e.wav");
    EXPECT_NE(music, a);
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

// Case matters: .WAV is refused where .wav loads. A .mid is refused as an effect but taken as
// music.
TEST_F(Manager, RefusedExtensionsAreBoxedAndNotCached) {
    struct Case {
        const char16_t* path;
        bool music;
    };
    const Case cases[] = {{u"sound/a.WAV", false},
                          {u"sound/a.WAV", true},
                          {u"sound/x.mid", false},
                          {u"sound/x.mp3", false},
                          {u"sound/x.mp3", true}};
    for (const Case& c : cases) {
        testsupport::boxes().clear();
        ISound* sound = c.music ? manager->getBGM(c.path) : manager->getSE(c.path);
        EXPECT_EQ(sound, nullptr) << c.music;
        const auto records = testsupport::boxes().records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].caption, u"SoundManager::getSE()");
        EXPECT_EQ(records[0].text,
                  llib::LString(u"対応していないファイルが指定されました。：").append(c.path));
        EXPECT_FALSE(c.music ? manager->holdsBGM(c.path) : manager->holdsSE(c.path));
    }
}

TEST_F(Manager, VolumesReachNewAndCachedSounds) {
    manager->setSEVolume(50);
    auto* effect = dynamic_cast<llib::sound::SoundWave*>(manager->getSE(u"sound/e.wav"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getVolume(), 50);
    std::int32_t attenuation = 0;
    ASSERT_EQ(effect->getBuffer()->getVolume(attenuation), platform::audio::kOk);
    EXPECT_EQ(attenuation, -600);
    ISound* music = manager->getBGM(u"sound/m.wav");
    manager->setBGMVolume(200);
    // The manager keeps the 200 as given, while the sound itself holds 100.
    EXPECT_EQ(manager->getBGMVolume(), 200);
    EXPECT_EQ(music->getVolume(), 100);
    // An effect already handed out follows at once, without a new request.
    manager->setSEVolume(0);
    EXPECT_EQ(effect->getVolume(), 0);
}

// A pointer that is not null may still stand for a failed load: the object stays in the cache, and
// the second request gets the same one.
TEST_F(Manager, AFailedLoadIsStillCachedAndHandedOut) {
    ISound* sound = manager->getSE(u"sound/none.wav");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(manager->holdsSE(u"sound/none.wav"));
    EXPECT_EQ(manager->getSE(u"sound/none.wav"), sound);
}

// Unlike a missing WAVE file, a missing MIDI file ends in an exception and leaves no entry.
TEST_F(Manager, AMissingMidiFileThrowsAndCachesNothing) {
    EXPECT_THROW(manager->getBGM(u"sound/none.mid"), llib::excp::FileNotFoundException);
    EXPECT_FALSE(manager->holdsBGM(u"sound/none.mid"));
}

TEST_F(Manager, ReleaseAllDeletesEverythingAndEndsTheWorkers) {
    ISound* music = manager->getBGM(u"sound/m.wav");
    ISound* ogg = manager->getBGM(u"sound/e.ogg");
    ASSERT_TRUE(music->play(true));
    ASSERT_TRUE(ogg->play(true));
    manager->getSE(u"sound/e.ogg");
    auto& mixer = manager->getDevice().sound->mixer();
    // One buffer for each music and one for the effect: e.ogg is loaded twice, once for each kind.
    EXPECT_EQ(mixer.bufferCount(), 3u);
    manager->releaseAll();
    // music and ogg dangle from here on; the mixer reference stays good because releaseAll() keeps
    // the device.
    EXPECT_EQ(mixer.bufferCount(), 0u);
    EXPECT_FALSE(manager->holdsBGM(u"sound/m.wav"));
    ISound* again = manager->getBGM(u"sound/m.wav");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(mixer.bufferCount(), 1u);
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

TEST_F(Manager, TheStartSoundIsTheDecideEffect) {
    dir.write("sound/start.wav", wave16(pattern(441, 2), 2, 44100));
    EXPECT_EQ(manager->getStartSE(), manager->getSE(u"sound/start.wav"));
}

} // namespace
} // namespace soundtest
