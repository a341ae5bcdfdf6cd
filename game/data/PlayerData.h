#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace llib::io {
class KeyValueFile;
}

namespace suiryo::action::data {

// The player's progress for one run: Kaya's eight skills, a counter and the
// scrolls collected. Its file "data\player_data.dat" is loaded at
// construction only so that foreign keys survive the save; the flags are
// never read back, so every run starts with nothing unlocked.
class PlayerData {
public:
    PlayerData();
    virtual ~PlayerData();
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    // Flags false, counter 3, no scrolls.
    void reset();
    // Writes the eight "KayaSkill..." keys as "true"/"false" with the other
    // keys of the file; the key file's exceptions pass on (for example
    // FileNotFoundException when the "data" directory is missing).
    void save();
    std::vector<std::int32_t> getItems() const { return scrollIds; }

    bool hasSkillN = false;
    bool hasSkillF = false;
    bool hasSkillU = false;
    bool hasSkillD = false;
    bool hasSkillJN = false;
    bool hasSkillJF = false;
    bool hasSkillJU = false;
    bool hasSkillJD = false;
    std::int32_t counter = 3;
    std::unique_ptr<llib::io::KeyValueFile> file;
    std::vector<std::int32_t> scrollIds;
};

} // namespace suiryo::action::data
