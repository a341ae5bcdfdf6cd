#include "foundation/excp/Exception.h"
#include "framework/graphics/Texture.h"
#include "game/action/map/Map.h"
#include "platform/graphics/FaultInjectingDevice.h"
#include "tests/game/action/map/MapFixture.h"
#include "tests/support/Headless.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace suiryo::action::map {
namespace {

using llib::LString;
using namespace test;

// The three play layers with one cell line each: the smallest body a
// header of any size can carry.
const std::string kOneLineLayers = "ID:1\r\n"
                                   "layer:asiba,1,chip.png\r\n0\r\n"
                                   "layer:enemy,1,chip.png\r\n0\r\n"
                                   "layer:move_event,1,chip.png\r\n0\r\n";

class MapLimits : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("chip.png", blankChip());
        testsupport::boxes().clear();
    }
    // The message of what loading the file throws, or "(nothing thrown)".
    LString failure(const std::string& name, const std::string& bytes) {
        dir.write(name, bytes);
        map = std::make_unique<Map>(800, 600);
        try {
            map->load(LString(name.c_str()), &device);
        } catch (const llib::excp::Exception& e) {
            return e.getMessage();
        }
        return u"(nothing thrown)";
    }
    testsupport::TempDir dir;
    platform::gfx::FaultInjectingDevice device;
    std::unique_ptr<Map> map;
};

// Columns x block width (and rows x block height) must stay a pixel size:
// 524288 x 4096 is 2^31, which does not fit.
TEST_F(MapLimits, PixelSizesAreBoundedLikeTheCells) {
    const struct {
        const char* name;
        const char* header;
        std::int32_t pixelWidth, pixelHeight; // 0: refused
    } cases[] = {
        {"wide.txt", "524288,1,4096,1,0,0\r\n", 0, 0},
        {"tall.txt", "1,524288,1,4096,0,0\r\n", 0, 0},
        {"over.txt", "1048576,1,33,1,0,0\r\n", 0, 0},
        {"bound.txt", "1048576,1,32,32,0,0\r\n", 1 << 25, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LString message = failure(c.name, c.header + kOneLineLayers);
        if (c.pixelWidth == 0) {
            EXPECT_EQ(message, LString(u"マップの大きさが不正です。：").append(c.name));
        } else {
            EXPECT_EQ(message, LString(u"(nothing thrown)"));
            EXPECT_EQ(map->pixelWidth, c.pixelWidth);
            EXPECT_EQ(map->pixelHeight, c.pixelHeight);
        }
    }
}

// A layer is one array, column after column, however long and thin the map
// is: a million one-cell columns are one allocation, not a million.
TEST_F(MapLimits, LayerCellsAreOneArrayColumnAfterColumn) {
    const LString message = failure("thin.txt", "1048576,1,32,32,0,0\r\n" + kOneLineLayers);
    ASSERT_EQ(message, LString(u"(nothing thrown)"));
    EXPECT_EQ(map->asibaLayer->cells.size(), 1048576u);
    EXPECT_EQ(map->moveEventLayer->getCell(1048575, 0), 0);

    MapLayer layer(false, 800, 600, 3, 2);
    ASSERT_EQ(layer.cells.size(), 6u);
    for (std::int32_t c = 0; c < 3; ++c) {
        for (std::int32_t r = 0; r < 2; ++r) {
            layer.setCell(c, r, 10 * c + r);
        }
    }
    EXPECT_EQ(layer.cells, (std::vector<std::int32_t>{0, 1, 10, 11, 20, 21}));
}

// What stops a load names the map file, and the picture or the line, so the
// box tells which file of the content to mend.
TEST_F(MapLimits, FailuresNameTheMapAndThePictureOrLine) {
    dir.write("small.png", pngOf(16, 16, [](int, int) { return 0u; }));
    const Grid floor = art({"22", "22"});
    const std::string longLine(1100, 'x');
    const std::string records2 = records({u"2,2,32,32,0,0", u"ID:1"});
    const struct {
        const char* name;
        std::string bytes;
        const char16_t* start; // the message begins with this text
        const char16_t* end;   // and ends with this one
    } cases[] = {
        {"tiny.txt", header(2, 2) + layer("asiba", floor, "small.png"),
         u"チップ画像が1ブロックより小さいです。：small.png（tiny.txt）",
         u"：small.png（tiny.txt）"},
        {"long.txt", header(2, 2) + "ID:1\r\n" + longLine + "\r\n" + layer("asiba", floor),
         u"IOException", u"\n：long.txt（3行目）"},
        // A count of 9 units with only 2 bytes after it.
        {"cut.dat", records2 + std::string("\x09\x00\x00\x00\x41\x00", 6), u"IOException",
         u"\n：cut.dat（3行目）"},
        // A count with nothing after it.
        {"end.dat", records2 + std::string("\x01\x00\x00\x00", 4), u"EOFException",
         u"\n：end.dat（3行目）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string message = failure(c.name, c.bytes);
        EXPECT_EQ(message.find(c.start), 0u);
        const std::u16string end(c.end);
        ASSERT_GE(message.size(), end.size());
        EXPECT_EQ(message.substr(message.size() - end.size()), end);
    }
}

} // namespace
} // namespace suiryo::action::map
