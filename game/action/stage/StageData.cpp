#include "game/action/stage/StageData.h"

#include "foundation/excp/Exception.h"
#include "foundation/io/File.h"
#include "foundation/util/LMessageBox.h"
#include "game/action/map/LineFile.h"
#include "game/action/stage/ManagerStageHost.h"
#include "platform/window/TerminationSignals.h"

namespace suiryo::action::stage {

using llib::LString;

StageData::StageData(std::int32_t screenWidth, std::int32_t screenHeight)
    : screenWidth(screenWidth), screenHeight(screenHeight), screenSize(screenWidth, screenHeight) {}

// The transition first (it points at maps), then the maps in list order,
// then (as a member) the pictures they pointed at.
StageData::~StageData() {
    shifter.reset();
    currentMap = nullptr;
    for (auto& m : maps) {
        m.reset();
    }
}

std::unique_ptr<shift::Shifter> StageData::createShifter(map::Map*, map::Map*, const ScreenSize&) {
    return nullptr;
}

void StageData::placeScrollItems() {}

void StageData::setStart(std::int32_t x, std::int32_t y) {
    startX = entryX = x;
    startY = entryY = y;
}

void StageData::applyCheckpointRules(std::span<const CheckpointRule> rules, std::int32_t fromId,
                                     std::int32_t toId) {
    for (const auto& rule : rules) {
        if (rule.from == fromId && rule.to == toId) {
            currentMapId = rule.mapId;
            entryX = rule.x;
            entryY = rule.y;
            return;
        }
    }
}

StageHost& StageData::host() {
    if (hostOverride != nullptr) {
        return *hostOverride;
    }
    if (!ownHost) {
        ownHost = std::make_unique<ManagerStageHost>(*this);
    }
    return *ownHost;
}

void StageData::loadStageList(const LString& path, platform::gfx::Device* device) {
    const std::unique_ptr<llib::io::FileReader> reader = map::openLineFile(path);
    const MapSource files{[](const LString& line) {
                              const llib::io::File mapFile(line);
                              return mapFile.exists && mapFile.isFile;
                          },
                          [&](const LString& line) {
                              auto made = std::make_unique<map::Map>(screenWidth, screenHeight);
                              made->load(line, device, &mapPictures);
                              return made;
                          }};
    readStageList(*reader, path, files, device);
}

namespace {

// A line the list's reader refuses (a text line over 1023 units, a cut
// record) ends the load, named with the list and the line.
LString readListLine(llib::io::FileReader& list, const LString& path, std::int32_t number) {
    const auto where = [&](const llib::excp::Exception& e) {
        LString text(e.getMessage());
        return text.append(u"\n：").append(path).append(u"（").append(number).append(u"行目）");
    };
    try {
        return list.readLine().value_or(LString());
    } catch (const llib::excp::IOException& e) {
        throw llib::excp::IOException(where(e));
    } catch (const llib::excp::EOFException& e) {
        throw llib::excp::EOFException(where(e));
    }
}

// The box of a list cut short at one of the stage's bounds: the text
// around the bound, naming the list.
void alertListCut(const char16_t* before, std::size_t bound, const char16_t* after,
                  const LString& path) {
    LString text(before);
    text.append(static_cast<std::int32_t>(bound)).append(after).append(path);
    llib::util::LMessageBox::alert(text);
}

// The cells a map holds, over all its layers.
std::size_t cellsOf(const map::Map& m) {
    std::size_t cells = 0;
    for (const map::MapLayer* layer : m.layers) {
        if (layer != nullptr) {
            cells += layer->cells.size();
        }
    }
    return cells;
}

} // namespace

void StageData::readStageList(llib::io::FileReader& list, const LString& path,
                              const MapSource& source, platform::gfx::Device* device) {
    // The start position the scene gave, for a checkpoint map that is lost.
    setStart(entryX, entryY);
    std::int32_t number = 0;
    std::size_t cells = 0;
    // A run that is being ended stops loading at the next map.
    while (!list.isEOF() && !platform::terminationRequested()) {
        const LString line = readListLine(list, path, ++number);
        if (line.empty()) {
            continue;
        }
        if (!source.exists(line)) {
            continue; // a map the list names but the content lacks
        }
        if (maps.size() == kMaxMaps) {
            // Every map is held for the whole stage: a list longer than any
            // stage needs would only exhaust memory.
            alertListCut(u"ステージのマップが多すぎます。", kMaxMaps,
                         u"個より後のマップは読み込みません。：", path);
            break;
        }
        auto made = source.load(line);
        if (!made) {
            continue;
        }
        cells += cellsOf(*made);
        if (cells > kMaxStageCells) {
            // Likewise for the cells: a list naming one large map many times
            // would otherwise hold a copy of its cells for every line.
            alertListCut(u"ステージのマップが大きすぎます。マス目の合計が", kMaxStageCells,
                         u"個を超えるマップから後は読み込みません。：", path);
            break;
        }
        maps.push_back(std::move(made));
    }
    list.close();
    if (maps.empty()) {
        // Nothing to play: reported like a missing file, naming the list.
        LString text(u"ステージのマップが一つも読み込めませんでした。：");
        throw llib::excp::FileNotFoundException(text.append(path));
    }
    currentMap = maps.front().get();
    host().preloadEnemies();
    mapPixelWidth = currentMap->pixelWidth;
    mapPixelHeight = currentMap->pixelHeight;
    host().setMapSize(mapPixelWidth, mapPixelHeight);
    createScrollItem(device);
}

void StageData::enterMap() {
    if (currentMap == nullptr) {
        return;
    }
    mapPixelWidth = currentMap->pixelWidth;
    mapPixelHeight = currentMap->pixelHeight;
    host().setMapSize(mapPixelWidth, mapPixelHeight);
    host().emptyObjectLists();
    spawnEnemies();
    placeScrollItems();
}

void StageData::selectMap() {
    map::Map* found = findMap(currentMapId);
    if (found == nullptr && !maps.empty()) {
        // The checkpoint names a map the stage does not have (a list without
        // map 1, or a map file that was missing): start the stage over.
        if (!reportedMissingCheckpoint) {
            LString text(u"チェックポイントのマップが見つかりませんでした。：");
            llib::util::LMessageBox::alert(text.append(currentMapId));
            reportedMissingCheckpoint = true;
        }
        found = maps.front().get();
        currentMapId = found->id;
        entryX = startX;
        entryY = startY;
    }
    if (found != nullptr) {
        currentMap = found;
    }
    enterMap();
}

void StageData::spawnEnemies() {
    const map::Map& m = *currentMap;
    for (std::int32_t column = 0; column < m.columns; ++column) {
        for (std::int32_t row = 0; row < m.rows; ++row) {
            const std::int32_t kind = m.enemyAt(column, row);
            if (kind > 0) {
                host().spawnEnemy(kind, column * m.blockWidth + m.blockWidth / 2,
                                  row * m.blockHeight + m.blockHeight / 2);
            }
        }
    }
}

map::Map* StageData::findMap(std::int32_t id) const {
    for (const auto& m : maps) {
        if (m->id == id) {
            return m.get();
        }
    }
    return nullptr;
}

std::int32_t StageData::horizontalCamera(std::int32_t x, bool facingRight,
                                         std::int32_t mapWidth) const {
    std::int32_t s = x - (facingRight ? screenWidth / 2 : screenWidth - screenWidth / 2);
    if (s < 0) {
        s = 0;
    }
    if (s + screenWidth > mapWidth) {
        s = mapWidth - screenWidth;
    }
    return s;
}

std::int32_t StageData::clampCameraY(std::int32_t y, std::int32_t mapHeight) const {
    std::int32_t s = y - screenHeight / 2;
    if (s < 0) {
        s = 0;
    }
    return s + screenHeight > mapHeight ? mapHeight - screenHeight : s;
}

std::int32_t StageData::horizontalCameraClass(std::int32_t x, bool facingRight,
                                              std::int32_t mapWidth) const {
    const std::int32_t s = horizontalCamera(x, facingRight, mapWidth);
    if (s == 0) {
        return 2;
    }
    return s == mapWidth - screenWidth ? 3 : 6;
}

std::int32_t StageData::verticalCameraClass(std::int32_t y, std::int32_t mapHeight) const {
    const std::int32_t s = clampCameraY(y, mapHeight);
    if (s == 0) {
        return 4;
    }
    return s == mapHeight - screenHeight ? 5 : 6;
}

} // namespace suiryo::action::stage
