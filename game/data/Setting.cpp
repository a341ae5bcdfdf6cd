#include "game/data/Setting.h"

#include "foundation/io/KeyValueFile.h"
#include "foundation/string/Parse.h"
#include "framework/input/ButtonData.h"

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

// The absent-key defaults are not the constructor's masks: a first run gets
// soak 256, liberate 512, help 512 and pause 128.
void Setting::load() {
    fullScreen = readInt(SCREEN, 1) == 2;
    const std::int32_t levelNumber = readInt(LEVEL, kLevelNumberBase + 1);
    const std::int32_t levelIndex = levelNumber - kLevelNumberBase;
    level = levelIndex >= 0 && levelIndex < kLevelCount ? kLevelBase + levelIndex : kLevelDefault;
    attack = readInt(KEY_ATTACK, 16);
    jump = readInt(KEY_JUMP, 32);
    skill = readInt(KEY_SKILL, 64);
    soak = readInt(KEY_SOAK, 256);
    liberate = readInt(KEY_LIBERATE, 512);
    help = readInt(KEY_HELP, 512);
    pause = readInt(KEY_PAUSE, 128);
    combo = readInt(COMBO, 0);
    seVolume = readInt(VOLUME_SE, 100);
    voiceVolume = readInt(VOLUME_VOICE, 100);
    bgmVolume = readInt(VOLUME_BGM, 100);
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
    store(LEVEL, decimal(kLevelNumberBase + (level - kLevelBase)));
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
