/*
 * Copies the in-memory skill flags into a key file object and has that object write them. reset
 * changes memory only, so the stored values stay as they were until save runs.
 */
#include "game/data/PlayerData.h"

#include "foundation/io/KeyValueFile.h"

#include <utility>

namespace suiryo::action::data {

PlayerData::PlayerData()
    : file(std::make_unique<llib::io::KeyValueFile>(llib::LString(u"data\\player_data.dat"))) {}

PlayerData::~PlayerData() = default;

void PlayerData::reset() {
    hasSkillN = hasSkillF = hasSkillU = hasSkillD = false;
    hasSkillJN = hasSkillJF = hasSkillJU = hasSkillJD = false;
    counter = 3;
    scrollIds.clear();
}

void PlayerData::save() {
    // counter and scrollIds have no entry here, so save does not carry them into the file.
    const std::pair<const char16_t*, bool> skills[] = {
        {u"KayaSkillN", hasSkillN},   {u"KayaSkillF", hasSkillF},   {u"KayaSkillU", hasSkillU},
        {u"KayaSkillD", hasSkillD},   {u"KayaSkillJN", hasSkillJN}, {u"KayaSkillJF", hasSkillJF},
        {u"KayaSkillJU", hasSkillJU}, {u"KayaSkillJD", hasSkillJD},
    };
    for (const auto& [key, on] : skills) {
        file->set(key, on ? u"true" : u"false");
    }
    file->save();
}

} // namespace suiryo::action::data
