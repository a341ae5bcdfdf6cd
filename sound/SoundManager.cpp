/*
 * Hands out sounds by path, loading each on its first request. request looks in the table for its
 * kind, and on a miss makes the class that fits the path's ending and reads it on the shared
 * device. It then applies the current volume and pan and stores the sound. The volume setters keep
 * the value for later requests and also pass it to the sounds already cached.
 */
#include "sound/SoundManager.h"

#include "sound/SoundBoxes.h"
#include "sound/SoundMIDI.h"
#include "sound/SoundOgg.h"
#include "sound/SoundWave.h"
#include "sound/StreamingSoundOgg.h"
#include "sound/StreamingSoundWave.h"

#include <memory>

namespace llib::sound {

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    // A MIDI sound reaches the synthesiser through its device pointer to unload its segment, so
    // the sounds go while the device still stands.
    releaseAll();
    device.release();
}

bool SoundManager::createDevice(platform::WindowHandle window) {
    return device.create(window);
}

// The caller owns the result. "mid" counts only for music: a MIDI path requested as an effect
// gives null, and request then shows its box.
ISound* SoundManager::makeSound(Kind kind, const LString& path) {
    if (path.endsWith("wav")) {
        return kind == Kind::Effect ? static_cast<ISound*>(new SoundWave())
                                    : new StreamingSoundWave();
    }
    if (path.endsWith("ogg")) {
        return kind == Kind::Effect ? static_cast<ISound*>(new SoundOgg())
                                    : new StreamingSoundOgg();
    }
    if (kind == Kind::Music && path.endsWith("mid")) {
        return new SoundMIDI();
    }
    return nullptr;
}

ISound* SoundManager::request(Kind kind, const char16_t* path) {
    const LString name(path != nullptr ? path : u"");
    util::StringMap<ISound>& table = kind == Kind::Effect ? seTable : bgmTable;
    // Asked without inserting: a refused or failed path must not leave an
    // empty entry that would shadow a later sound.
    ISound* sound = table.lookup(name);
    if (sound == nullptr) {
        std::unique_ptr<ISound> made(makeSound(kind, name));
        if (!made) {
            LString text(u"対応していないファイルが指定されました。：");
            text.append(name);
            errorBox(u"SoundManager::getSE()", text);
            return nullptr;
        }
        // A MIDI load may throw; the new sound then goes with the exception.
        made->read(&device, name.c_str(), 1);
        // Reached whatever read answered: a sound whose load returned false is cached too, and
        // later requests get that same object without another attempt.
        sound = made.release();
    }
    sound->setVolume(kind == Kind::Effect ? seVolume : bgmVolume);
    sound->setPan(kind == Kind::Effect ? sePan : bgmPan);
    // For a sound found in the table this stores the same pointer under the same name again.
    table.put(name, sound);
    return sound;
}

ISound* SoundManager::getSE(const char16_t* path) {
    return request(Kind::Effect, path);
}

ISound* SoundManager::getBGM(const char16_t* path) {
    return request(Kind::Music, path);
}

ISound* SoundManager::getStartSE() {
    return getSE(u"sound/start.wav");
}

void SoundManager::setBGMVolume(std::int32_t value) {
    bgmVolume = value;
    for (const auto& entry : bgmTable) {
        entry.second->setVolume(value);
    }
}

void SoundManager::setSEVolume(std::int32_t value) {
    seVolume = value;
    for (const auto& entry : seTable) {
        entry.second->setVolume(value);
    }
}

void SoundManager::releaseTable(util::StringMap<ISound>& table) {
    // Every sound in the table is stopped before the first one is deleted.
    for (const auto& entry : table) {
        entry.second->stop();
    }
    table.deleteValues();
}

void SoundManager::releaseAll() {
    releaseTable(seTable);
    releaseTable(bgmTable);
}

} // namespace llib::sound
