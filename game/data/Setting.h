#pragma once

#include "foundation/string/LString.h"

#include <cstdint>
#include <memory>

namespace llib::io {
class KeyValueFile;
}

namespace suiryo {

// The game's settings: screen mode, level code, the seven action button
// masks, three volumes and the combo flag, kept in "setting.env". Read once at
// start-up, written once at a normal exit; the scenes read and change the
// fields directly in between.
class Setting {
public:
    // Key codes of "setting.env", in the order load and save walk them.
    static constexpr std::int32_t SCREEN = 0x123456;
    static constexpr std::int32_t LEVEL = 0x123457;
    static constexpr std::int32_t KEY_ATTACK = 0x123458;
    static constexpr std::int32_t KEY_JUMP = 0x123459;
    static constexpr std::int32_t KEY_SKILL = 0x12345A;
    static constexpr std::int32_t KEY_SOAK = 0x12345B;
    static constexpr std::int32_t KEY_LIBERATE = 0x12345C;
    static constexpr std::int32_t KEY_HELP = 0x12345D;
    static constexpr std::int32_t KEY_PAUSE = 0x12345E;
    static constexpr std::int32_t COMBO = 0x12345F;
    static constexpr std::int32_t VOLUME_SE = 0x123460;
    static constexpr std::int32_t VOLUME_VOICE = 0x123461;
    static constexpr std::int32_t VOLUME_BGM = 0x123462;

    // Reads (or creates empty) "setting.env" in the working directory and
    // copies the masks into ButtonData. NoSuchElementException for a key
    // without a value. A hand-edited mask that is not a single button bit
    // reads as that action's default, a volume outside 0-100 is clamped
    // into it, and a level number outside 10-14 reads as the default.
    Setting();
    ~Setting();
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    void load();
    // Stores the thirteen values into the key file and writes it; the
    // key file's exceptions pass on. Nothing happens once the file is gone.
    void save();
    // A zero among the seven masks resets all seven to 16..1024; then the
    // masks fill ButtonData entries 1-7 (attack to pause).
    void applyKeys();
    void destroyFile();

    // The key text of a code; the empty text for any other code.
    static llib::LString keyName(std::int32_t code);

    bool fullScreen = false;
    std::int32_t level = 0x20001;
    std::int32_t attack = 16;
    std::int32_t jump = 32;
    std::int32_t skill = 64;
    std::int32_t soak = 128;
    std::int32_t liberate = 256;
    std::int32_t help = 512;
    std::int32_t pause = 1024;
    std::int32_t seVolume = 100;
    std::int32_t voiceVolume = 100;
    std::int32_t bgmVolume = 100;
    std::int32_t combo = 0;
    std::unique_ptr<llib::io::KeyValueFile> file;

private:
    void resetMasks();
    std::int32_t readInt(std::int32_t code, std::int32_t absent) const;
    std::int32_t readMask(std::int32_t code, std::int32_t absent) const;
    std::int32_t readVolume(std::int32_t code) const;
    void store(std::int32_t code, const llib::LString& value);
};

} // namespace suiryo
