// A map file in both of its forms, parsed from memory with pictures that are
// never decoded: the first byte picks text (bit 0 set) or records, the rest
// is the file (the inputs of map_file, which reads real pictures). Fast
// enough to reach the parser's corners in millions of runs.
#include "foundation/excp/Exception.h"
#include "framework/cache/TextureCache.h"
#include "game/action/map/Map.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/MapFuzzSupport.h"

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::installQuietBoxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzzsupport::MemoryLineReader reader(file, (data[0] & 1) != 0);
    llib::dxt::material::TextureCache cache;
    fuzzsupport::UndecodedMapPictures pictures(cache);
    {
        suiryo::action::map::Map map(800, 600);
        try {
            map.read(reader, u"fuzz.txt", pictures);
            // The queries a stage and its objects make, at the corners and
            // the middle.
            const std::int32_t w = map.pixelWidth;
            const std::int32_t h = map.pixelHeight;
            std::int32_t column = 0, row = 0;
            (void)map.getMoveEvent(0, 0, false, column, row);
            (void)map.getMoveEvent(w - 1, h - 1, true, column, row);
            (void)map.getMoveEvent(w + 1, h / 2, false, column, row);
            (void)map.getMoveEvent(w / 2, h + 1, false, column, row);
            for (std::int32_t edge = 2; edge <= 5; ++edge) {
                (void)map.findEdgeEvent(edge, 1);
            }
            map.findEventCell(1, column, row);
            (void)map.findFloor(w / 2, w / 2, 0, h, true);
            (void)map.findFloor(w - 1, w - 2, h / 2, h + 40, false);
            const suiryo::action::map::MapBox box{w / 2, h / 2, -16, 16, -40, 0};
            (void)map.hitWall(box, w / 2 + 7, h / 2, 7);
            (void)map.hitWall(box, w / 2 - 7, h / 2, -7);
            (void)map.hitCeiling(w / 2, h / 2, -9, box);
            map.setScroll(w, h);
        } catch (const llib::excp::Exception&) {
            // The parser's own refusals: header, sizes, layers, lines, pictures.
        }
    }
    return 0;
}
