#pragma once

#include "foundation/string/LString.h"
#include "foundation/util/StringMap.h"
#include "platform/dialog/MessageBox.h"
#include "sound/LDirectAudio.h"

#include <cstdint>

namespace llib::sound {

class ISound;

// Owns the audio device and every sound. Sounds are cached by path (exactly,
// case-sensitively), one table for effects and one for music; the class
// comes from the extension; every request applies the current volume.
class SoundManager final {
public:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    bool createDevice(platform::WindowHandle window);

    // "wav" and "ogg" effects; anything else: box and null.
    ISound* getSE(const char16_t* path);
    ISound* getSE(const LString& path) { return getSE(path.c_str()); }
    // "wav" and "ogg" streamed music, "mid" MIDI music; a missing MIDI file
    // throws and nothing is cached.
    ISound* getBGM(const char16_t* path);
    ISound* getBGM(const LString& path) { return getBGM(path.c_str()); }
    ISound* getStartSE();

    void setBGMVolume(std::int32_t volume);
    void setSEVolume(std::int32_t volume);
    std::int32_t getBGMVolume() const { return bgmVolume; }
    std::int32_t getSEVolume() const { return seVolume; }

    // Stops and deletes every sound (effects first, then music); the
    // pointers handed out become invalid.
    void releaseAll();

    LDirectAudio& getDevice() { return device; }
    bool holdsSE(const LString& path) const { return seTable.containsKey(path); }
    bool holdsBGM(const LString& path) const { return bgmTable.containsKey(path); }
    // Calls visit(path, music, sound) for every cached sound, effects first,
    // each table in path order: how much each one holds is a question for
    // the memory benchmark.
    template <typename Visit> void forEachSound(Visit visit) const {
        for (const auto& entry : seTable) {
            visit(entry.first, false, entry.second);
        }
        for (const auto& entry : bgmTable) {
            visit(entry.first, true, entry.second);
        }
    }

private:
    enum class Kind { Effect, Music };
    ISound* request(Kind kind, const char16_t* path);
    static ISound* makeSound(Kind kind, const LString& path);
    static void releaseTable(util::StringMap<ISound>& table);

    std::int32_t bgmVolume = 100;
    std::int32_t seVolume = 100;
    std::int32_t bgmPan = 0;
    std::int32_t sePan = 0;
    LDirectAudio device;
    util::StringMap<ISound> seTable;
    util::StringMap<ISound> bgmTable;
};

} // namespace llib::sound
