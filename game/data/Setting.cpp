#include "game/data/Setting.h"

#include "foundation/io/KeyValueFile.h"
#include "foundation/string/Parse.h"
#include "framework/input/ButtonData.h"

#include <algorithm>
#include <array>

namespace suiryo {

namespace {

struct KeyEntry {
    std::int32_t code;
    const char16_t* name;
};

constexpr std::array<KeyEntry, 13> kKeys{{
    {Setting::SCREEN, u"SCREEN"},
    {Setting::LEVEL, u"LEVEL"},
    {Setting::KEY_ATTACK, u"KEYattack"},
    {Setting::KEY_JUMP, u"KEYjump"},
    {Setting::KEY_SKILL, u"KEYskill"},
    {Setting::KEY_SOAK, u"KEYsoak"},
    {Setting::KEY_LIBERATE, u"KEYliberate"},
    {Setting::KEY_HELP, u"KEYhelp"},
    {Setting::KEY_PAUSE, u"KEYpause"},
    {Setting::COMBO, u"COMBO"},
    {Setting::VOLUME_SE, u"VOLUMEse"},
    {Setting::VOLUME_VOICE, u"VOLUMEvoice"},
    {Setting::VOLUME_BGM, u"VOLUMEbgm"},
}};

// The file's level numbers 10-14 stand for the codes 0x20000-0x20004.
constexpr std::int32_t kLevelBase = 0x20000;
constexpr std::int32_t kLevelNumberBase = 10;
constexpr std::int32_t kLevelDefault = 0x20001;
constexpr std::int32_t kLevelCount = 5;

llib::LString decimal(std::int32_t value) {
    return llib::LString().append(value);
}

// One of the fourteen button bits of the input mask (directions included).
// Anything else, say 3 or -1, would make a direction key (or several
// buttons) act as the action, or 65536 no key at all.
bool isSingleButton(std::int32_t mask) {
    return mask > 0 && mask <= 0x2000 && (mask & (mask - 1)) == 0;
}

constexpr std::int32_t kVolumeMin = 0;
constexpr std::int32_t kVolumeMax = 100;

} // namespace

Setting::Setting() {
    file = std::make_unique<llib::io::KeyValueFile>(llib::LString(u"setting.env"));
    resetMasks();
    load();
}

Setting::~Setting() = default;

void Setting::resetMasks() {
    attack = 16;
    jump = 32;
    skill = 64;
    soak = 128;
    liberate = 256;
    help = 512;
    pause = 1024;
}

std::int32_t Setting::readInt(std::int32_t code, std::int32_t absent) const {
    const llib::LString key = keyName(code);
    if (!file || !file->containsKey(key)) {
        return absent;
    }
    return llib::util::parseInt(file->getValue(key));
}

// A hand-edited mask that is neither 0 (which applyKeys repairs for all
// seven) nor a single button reads as the action's absent-key default.
std::int32_t Setting::readMask(std::int32_t code, std::int32_t absent) const {
    const std::int32_t mask = readInt(code, absent);
    return mask == 0 || isSingleButton(mask) ? mask : absent;
}

// Volumes are kept within 0-100 from the start, so that no step of the
// configuration scene works on a value outside it.
std::int32_t Setting::readVolume(std::int32_t code) const {
    return std::clamp(readInt(code, kVolumeMax), kVolumeMin, kVolumeMax);
}

// The absent-key defaults are not the constructor's masks: a first run gets
// soak 256, liberate 512, help 512 and pause 128.
void Setting::load() {
    fullScreen = readInt(SCREEN, 1) == 2;
    // Compared before any arithmetic: the file may hold any 32-bit number.
    const std::int32_t levelNumber = readInt(LEVEL, kLevelNumberBase + 1);
    level = levelNumber >= kLevelNumberBase && levelNumber < kLevelNumberBase + kLevelCount
                ? kLevelBase + (levelNumber - kLevelNumberBase)
                : kLevelDefault;
    attack = readMask(KEY_ATTACK, 16);
    jump = readMask(KEY_JUMP, 32);
    skill = readMask(KEY_SKILL, 64);
    soak = readMask(KEY_SOAK, 256);
    liberate = readMask(KEY_LIBERATE, 512);
    help = readMask(KEY_HELP, 512);
    pause = readMask(KEY_PAUSE, 128);
    combo = readInt(COMBO, 0);
    seVolume = readVolume(VOLUME_SE);
    voiceVolume = readVolume(VOLUME_VOICE);
    bgmVolume = readVolume(VOLUME_BGM);
    applyKeys();
}

void Setting::store(std::int32_t code, const llib::LString& value) {
    file->set(keyName(code), value);
}

void Setting::save() {
    if (!file) {
        return;
    }
    store(SCREEN, fullScreen ? u"2" : u"1");
    const bool knownLevel = level >= kLevelBase && level < kLevelBase + kLevelCount;
    store(LEVEL, decimal(kLevelNumberBase + ((knownLevel ? level : kLevelDefault) - kLevelBase)));
    store(KEY_ATTACK, decimal(attack));
    store(KEY_JUMP, decimal(jump));
    store(KEY_SKILL, decimal(skill));
    store(KEY_SOAK, decimal(soak));
    store(KEY_LIBERATE, decimal(liberate));
    store(KEY_HELP, decimal(help));
    store(KEY_PAUSE, decimal(pause));
    store(COMBO, decimal(combo));
    store(VOLUME_SE, decimal(seVolume));
    store(VOLUME_VOICE, decimal(voiceVolume));
    store(VOLUME_BGM, decimal(bgmVolume));
    file->save();
}

void Setting::applyKeys() {
    using llib::dxt::event::ButtonData;
    (void)ButtonData::getInstance();
    const std::array<std::int32_t, 7> masks{attack, jump, skill, soak, liberate, help, pause};
    for (const std::int32_t mask : masks) {
        if (mask == 0) {
            resetMasks();
            break;
        }
    }
    const std::array<std::int32_t, 7> applied{attack, jump, skill, soak, liberate, help, pause};
    for (std::size_t i = 0; i < applied.size(); ++i) {
        ButtonData::set(static_cast<std::int32_t>(i) + 1, applied[i]);
    }
}

void Setting::destroyFile() {
    file.reset();
}

llib::LString Setting::keyName(std::int32_t code) {
    for (const KeyEntry& entry : kKeys) {
        if (entry.code == code) {
            return llib::LString(entry.name);
        }
    }
    return llib::LString();
}

} // namespace suiryo
