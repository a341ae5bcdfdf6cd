#pragma once

#include "foundation/string/LString.h"
#include "framework/cache/TextureCache.h"
#include "game/action/map/Map.h"
#include "game/action/stage/Shifter.h"
#include "game/action/stage/StageHost.h"
#include "platform/graphics/Device.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace suiryo::action {
struct SceneLink;
namespace manager {
class ObjectManager;
}
} // namespace suiryo::action
namespace llib::io {
class FileReader;
}

namespace suiryo::action::stage {

// An action stage: the maps of its stage list, the one being played, the
// enemies and scrolls placed when a map is entered, the move-event test and
// the running map transition, and the checkpoint a game over returns to.
class StageData {
public:
    using ScreenSize = std::pair<std::int32_t, std::int32_t>;

    // The most maps a stage list gives a stage; the lines after them are
    // reported once and not read.
    static constexpr std::size_t kMaxMaps = 256;
    // The most cells (over every layer of every map) a stage holds: every
    // map keeps its own cells for the whole stage, even when the list names
    // one file many times. Far above the sample stages (under 150,000) and
    // above one map of the largest size the map loader takes with all seven
    // layers (7,340,032); the map that would pass it is reported once and
    // neither it nor the rest of the list is read.
    static constexpr std::size_t kMaxStageCells = std::size_t{8} << 20;

    // Where a stage list's maps come from: whether a line names a map, and
    // the map it names, loaded.
    struct MapSource {
        std::function<bool(const llib::LString& line)> exists;
        std::function<std::unique_ptr<map::Map>(const llib::LString& line)> load;
    };

    StageData(std::int32_t screenWidth, std::int32_t screenHeight);
    virtual ~StageData();
    StageData(const StageData&) = delete;
    StageData& operator=(const StageData&) = delete;

    // Checkpoint rules for a change from one map to another.
    virtual void onMapChange(std::int32_t fromId, std::int32_t toId) = 0;
    // The stage's own transition for this pair of maps, or null for the
    // standard one.
    virtual std::unique_ptr<shift::Shifter> createShifter(map::Map* from, map::Map* to,
                                                          const ScreenSize& size);
    // Builds the stage's scroll item and its placement.
    virtual void createScrollItem(platform::gfx::Device* device) = 0;
    // Puts the untaken scrolls of the current map into the object manager.
    virtual void placeScrollItems();

    // Reads the stage list and its maps. FileNotFoundException for a missing
    // list, and (naming the list) when no map of it could be read; a map
    // file's own exceptions pass through. The maps share their pictures
    // through the stage's texture cache.
    void loadStageList(const llib::LString& path, platform::gfx::Device* device);
    // The same from any line source and map source; `path` names the list
    // in messages.
    void readStageList(llib::io::FileReader& list, const llib::LString& path,
                       const MapSource& source, platform::gfx::Device* device);
    // Rebuilds the object lists from the current map.
    void enterMap();
    // Makes the checkpoint map current and enters it. A checkpoint map the
    // stage does not have is reported once; the first map and the stage's
    // start position are used instead.
    void selectMap();
    void spawnEnemies();
    // The move-event test at the player's position; true when a transition
    // was started. Does nothing while a transition runs. An event naming a
    // map the stage lacks raises Exception the first time only.
    bool checkHitMoveEvent(std::int32_t x, std::int32_t y, bool upHeld);
    // One frame of the running transition; true when one has just ended.
    bool stepShifter();

    // The camera the view would take (the object manager's follow rules) and
    // its class: 2 at the left (top 4), 3 at the right (bottom 5), 6 between.
    std::int32_t horizontalCamera(std::int32_t x, bool facingRight, std::int32_t mapWidth) const;
    std::int32_t clampCameraY(std::int32_t y, std::int32_t mapHeight) const;
    std::int32_t horizontalCameraClass(std::int32_t x, bool facingRight,
                                       std::int32_t mapWidth) const;
    std::int32_t verticalCameraClass(std::int32_t y, std::int32_t mapHeight) const;

    // The stage's start position (also the checkpoint until a rule moves
    // it); a lost checkpoint map returns the player here.
    void setStart(std::int32_t x, std::int32_t y);

    // The manager and scene seam: the game's own host over `manager` and
    // `sceneLink` unless a test sets another.
    StageHost& host();
    void setHost(StageHost* replacement) { hostOverride = replacement; }

    std::int32_t screenWidth;
    std::int32_t screenHeight;
    std::int32_t mapPixelWidth = 0;
    std::int32_t mapPixelHeight = 0;
    std::int32_t entryX = 32;
    std::int32_t entryY = 526;
    std::int32_t currentMapId = 1;
    map::Map* currentMap = nullptr;
    std::unique_ptr<shift::Shifter> shifter;
    ScreenSize screenSize;
    SceneLink* sceneLink = nullptr;
    manager::ObjectManager* manager = nullptr;
    std::vector<std::unique_ptr<map::Map>> maps;
    // The maps' chip sheets and backgrounds, each file read once for the
    // stage however many maps name it. Outlives the maps (see the destructor).
    llib::dxt::material::TextureCache mapPictures;

protected:
    // A change from map `from` to map `to` moves the checkpoint to (x, y) in
    // map `mapId`.
    struct CheckpointRule {
        std::int32_t from, to, mapId, x, y;
    };
    // Applies the first rule that matches the change; no match keeps the
    // checkpoint.
    void applyCheckpointRules(std::span<const CheckpointRule> rules, std::int32_t fromId,
                              std::int32_t toId);
    map::Map* findMap(std::int32_t id) const;

private:
    struct Exit;
    void classifyExit(map::MoveEdge edge, std::int32_t column, std::int32_t row, std::int32_t x,
                      std::int32_t y, std::int32_t target, const map::Map& next, Exit& exit);
    std::unique_ptr<shift::Shifter> standardShifter(const Exit& exit, map::Map& next);
    bool switchMap(shift::Shifter& running, map::Map* to, bool wipe);
    // Reports a move event that no rule covers, once.
    void reportLostExit(const char16_t* text);

    StageHost* hostOverride = nullptr;
    std::unique_ptr<StageHost> ownHost;
    std::int32_t startX = 32;
    std::int32_t startY = 526;
    bool reportedMissingCheckpoint = false;
    bool reportedLostExit = false;
    // Move-event targets already reported as missing from the stage.
    std::set<std::int32_t> missingTargets;
};

} // namespace suiryo::action::stage
