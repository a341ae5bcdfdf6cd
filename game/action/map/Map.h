#pragma once

#include "foundation/string/LString.h"
#include "game/action/map/MapBox.h"
#include "game/action/map/MapLayer.h"
#include "platform/graphics/Device.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace llib::io {
class FileReader;
}
namespace llib::dxt::material {
class TextureCache;
}

namespace suiryo::action::map {

class MapPictures;

// Which rule of Map::getMoveEvent found the event: the map edge the player
// leaves by (numbered as the stage numbers its exits), or a door inside.
enum class MoveEdge : std::int32_t {
    None = 0,
    Left = 2,
    Right = 3,
    Top = 4,
    Bottom = 5,
    Door = 6,
};

// One scrolling area of a stage, read from a map file: a grid of equal
// blocks with the footing, enemy and move-event layers, four picture layers
// (two behind the objects, two in front) and an optional fixed background.
class Map final {
public:
    // The largest map accepted: a file asking for more is rejected before
    // anything is allocated. The pixel bound keeps every position, scroll
    // and edge sum of the map well inside 32 bits.
    static constexpr std::int32_t kMaxCells = 1 << 20;
    static constexpr std::int32_t kMaxBlockSize = 4096;
    static constexpr std::int32_t kMaxPixels = 1 << 25;

    Map(std::int32_t viewWidth, std::int32_t viewHeight);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Reads a map file: records when the extension is exactly "dat", code
    // page 932 text otherwise. FileNotFoundException for a missing file;
    // NoSuchElementException for a short header; IllegalArgumentException
    // naming the path for sizes out of range, a chip picture smaller than a
    // block or a missing footing, enemy or move-event layer; IOException
    // naming the path and line for a line that cannot be read; the picture
    // readers' exceptions. A short body line is reported in two boxes and
    // reading goes on. The pictures go to `pictures` (a stage shares one
    // cache between its maps, which must go before it); without one the map
    // keeps its own.
    void load(const llib::LString& path, platform::gfx::Device* device,
              llib::dxt::material::TextureCache* pictures = nullptr);
    // The same from any line source; `path` names the map in messages.
    void read(llib::io::FileReader& reader, const llib::LString& path, MapPictures& pictures);

    // Scroll clamped to the map (the upper bound first, so a map smaller
    // than the view scrolls negative), copied into every layer.
    void setScroll(std::int32_t x, std::int32_t y);
    // Scroll as given, for maps sliding during a transition.
    void setScrollUnclamped(std::int32_t x, std::int32_t y);
    // Background (unscrolled, when shown) and the two back layers.
    void drawBack(llib::dxt::DirectGraphics* graphics);
    // The two front layers.
    void drawFront(llib::dxt::DirectGraphics* graphics);

    // The move event at a world position: the id of the map to enter, 0 for
    // none, -1 outside the layer. column and row receive the block, adjusted
    // to the edge an edge event was found on; edge (when given) receives the
    // rule that found it.
    std::int32_t getMoveEvent(std::int32_t x, std::int32_t y, bool upHeld, std::int32_t& column,
                              std::int32_t& row, MoveEdge* edge = nullptr) const;
    // Index along an edge (2 left, 3 right: a row; 4 top, 5 bottom: a
    // column) of the first move-event cell holding mapId, or -1.
    std::int32_t findEdgeEvent(std::int32_t edge, std::int32_t mapId) const;
    // First move-event cell holding value, column by column from the left;
    // (0, 0) when none does.
    void findEventCell(std::int32_t value, std::int32_t& column, std::int32_t& row) const;

    // Footing queries (MapFooting.cpp). Cells outside the map read -1.
    std::int32_t getUpValue(std::int32_t value, std::int32_t dx) const;
    std::int32_t getCeilingValue(std::int32_t value, std::int32_t dx) const;
    std::int32_t findFloorRow(std::int32_t x, std::int32_t yFrom, std::int32_t yTo) const;
    std::int32_t findLowestFootRow(std::int32_t x, std::int32_t yFrom, std::int32_t yTo) const;
    std::int32_t floorInBlock(std::int32_t yFrom, std::int32_t yTo, std::int32_t dx,
                              std::int32_t row, std::int32_t value, bool airborne) const;
    bool overlapsSolid(std::int32_t column, std::int32_t row, std::int32_t xL, std::int32_t yT,
                       std::int32_t width, std::int32_t height) const;
    // World y of the floor a box bottom meets moving from yFrom to yTo with
    // its centre at x, or -1.
    std::int32_t findFloor(std::int32_t x, std::int32_t xPrevious, std::int32_t yFrom,
                           std::int32_t yTo, bool airborne) const;
    // World y of a floor under the box's left or right edge, or -1.
    std::int32_t findEdgeFloor(std::int32_t x, std::int32_t left, std::int32_t right,
                               std::int32_t yFrom, std::int32_t yTo) const;
    // The character's x after side collisions (box built at newX).
    std::int32_t hitWall(const MapBox& box, std::int32_t newX, std::int32_t y,
                         std::int32_t vx) const;
    // The character's y after ceiling collisions (box built at x, y).
    std::int32_t hitCeiling(std::int32_t x, std::int32_t y, std::int32_t vy,
                            const MapBox& box) const;

    // Cells of the three play layers; -1 outside the map or without layer.
    std::int32_t asiba(std::int32_t column, std::int32_t row) const;
    std::int32_t moveEvent(std::int32_t column, std::int32_t row) const;
    std::int32_t enemyAt(std::int32_t column, std::int32_t row) const;

    bool showBackground = true;
    std::int32_t id = 0;
    std::int32_t viewWidth;
    std::int32_t viewHeight;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t blockWidth = 0;
    std::int32_t blockHeight = 0;
    std::int32_t pixelWidth = 0;
    std::int32_t pixelHeight = 0;
    std::int32_t extraValue = 0;
    std::int32_t scrollX = 0;
    std::int32_t scrollY = 0;
    std::unique_ptr<MapLayer> asibaLayer;
    std::unique_ptr<MapLayer> enemyLayer;
    std::unique_ptr<MapLayer> moveEventLayer;
    std::unique_ptr<MapLayer> backBackLayer;
    std::unique_ptr<MapLayer> backFrontLayer;
    std::unique_ptr<MapLayer> frontBackLayer;
    std::unique_ptr<MapLayer> frontFrontLayer;
    // Held by the map's pictures, like the layers' chips.
    llib::dxt::material::Texture* background = nullptr;
    // Views on the seven layer fields (which own them), filled at the end
    // of a load: all seven in order (null entries kept), the front pair and
    // the back pair.
    std::vector<MapLayer*> layers;
    std::vector<MapLayer*> frontLayers;
    std::vector<MapLayer*> backLayers;

private:
    class Loader;
    friend class Loader;
    // The cache of a map loaded without a stage's.
    std::unique_ptr<llib::dxt::material::TextureCache> ownPictures;
};

} // namespace suiryo::action::map
