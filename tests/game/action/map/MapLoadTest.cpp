/*
 * Checks loading a map file, from the choice of reader through header, ID and layer lines to the
 * errors and message boxes a bad file causes, and then scrolling and cell access on the result.
 * Most tests build the file's text with the helpers of MapFixture.h, pass it to the fixture's
 * load() and inspect the map's fields. Faults in cell data are reported in recorded boxes and
 * loading continues, while a bad header, a lost picture or an absent play layer ends the load with
 * an exception. The box record is shared between tests, so it is cleared before each one.
 */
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

// Twenty-five blocks of 32 across, nineteen down, a floor in the last row.
Grid ground() {
    // A Grid is indexed by row first, whereas the map's own accessors take the column first:
    // g[18][3] is read back as asiba(3, 18).
    Grid g = filled(25, 19);
    g[18].assign(25, 2);
    return g;
}

class MapLoad : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("chip.png", blankChip());
        testsupport::boxes().clear();
    }
    // Replaces the map of the previous call, so a reference returned earlier must not be used
    // after this. If loading throws, the half-loaded map stays in the fixture until the next call.
    Map& load(const std::string& name, const std::string& bytes) {
        dir.write(name, bytes);
        map = std::make_unique<Map>(800, 600);
        map->load(LString(name.c_str()), &device);
        return *map;
    }
    std::vector<std::u16string> boxTexts() const {
        std::vector<std::u16string> texts;
        for (const auto& r : testsupport::boxes().records()) {
            texts.push_back(r.text);
        }
        return texts;
    }
    testsupport::TempDir dir;
    platform::gfx::FaultInjectingDevice device;
    // Declared after device so that it is destroyed first.
    std::unique_ptr<Map> map;
};

// Splits text into the lines that records() needs. Each line, the last included, must end in CR
// LF, because the result of find is used without a test for npos. Characters are widened one by
// one, which is right for ASCII only.
std::vector<std::u16string> linesOf(const std::string& text) {
    std::vector<std::u16string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        lines.emplace_back(text.begin() + at, text.begin() + end);
        at = end + 2;
    }
    return lines;
}

TEST_F(MapLoad, ReaderChosenByExactExtension) {
    const std::string text = mapText(7, ground());
    // The same map in both formats, so that only the choice of reader can make a case fail. Text
    // taken for records fails on its first four bytes: "25,1" read as a little-endian count asks
    // for over 800 million units.
    const std::string recordBytes = records(linesOf(text));
    const struct {
        const char* name;
        bool asRecords;
    } cases[] = {
        {"m.dat", true},
        {"m.txt", false},
        {"m.DAT", false},
        {"noextension", false},
    };
    for (const auto& c : cases) {
        Map& m = load(c.name, c.asRecords ? recordBytes : text);
        EXPECT_EQ(m.id, 7) << c.name;
        EXPECT_EQ(m.asiba(3, 18), 2) << c.name;
    }
    // A text file named .dat is read as records and is refused.
    EXPECT_ANY_THROW(load("t.dat", text));
}

TEST_F(MapLoad, HeaderFieldsAndLayerLists) {
    std::string text = header(25, 19, 32, 16);
    // The first ",0,0" is the end of the header, so its last two fields become 9 and 42. Only the
    // sixth is looked at below, as extraValue.
    text.replace(text.find(",0,0"), 4, ",9,42");
    text += "ID:3\r\n" + layer("asiba", ground()) + layer("enemy", filled(25, 19)) +
            layer("move_event", filled(25, 19)) + layer("front-front", filled(25, 19)) +
            layer("back-back", filled(25, 19));
    Map& m = load("h.txt", text);
    EXPECT_EQ(m.columns, 25);
    EXPECT_EQ(m.rows, 19);
    EXPECT_EQ(m.blockWidth, 32);
    EXPECT_EQ(m.blockHeight, 16);
    EXPECT_EQ(m.pixelWidth, 800);
    EXPECT_EQ(m.pixelHeight, 304);
    EXPECT_EQ(m.extraValue, 42);
    EXPECT_EQ(m.id, 3);
    ASSERT_EQ(m.layers.size(), 7u);
    // The lists have fixed places: a kind that the file lacks leaves a null pointer instead of
    // closing the gap. Code that walks them has to test for null, as the loops further down do.
    const std::vector<MapLayer*> all = {m.asibaLayer.get(),
                                        m.enemyLayer.get(),
                                        m.moveEventLayer.get(),
                                        m.backBackLayer.get(),
                                        nullptr,
                                        nullptr,
                                        m.frontFrontLayer.get()};
    EXPECT_EQ(m.layers, all);
    EXPECT_EQ(m.frontLayers, (std::vector<MapLayer*>{nullptr, m.frontFrontLayer.get()}));
    EXPECT_EQ(m.backLayers, (std::vector<MapLayer*>{m.backBackLayer.get(), nullptr}));
    EXPECT_FALSE(m.asibaLayer->drawable);
    EXPECT_TRUE(m.backBackLayer->drawable);
    // Chip cells take their size from the header's block size, not from the 32 x 32 picture.
    EXPECT_EQ(m.asibaLayer->chips->cellHeight, 16);
}

TEST_F(MapLoad, LineTestsAndLayerKinds) {
    // Values for a drawn layer, whose cells are renumbered on loading. The results fit v - v / 16
    // * 8 with division towards zero: 33 becomes 33 - 16 = 17, -16 becomes -8, and -1 and 5 stay.
    // The footing layer keeps its 33 as written.
    Grid marks = filled(25, 19);
    marks[0][0] = 33;
    marks[0][1] = 16;
    marks[0][2] = 17;
    marks[0][3] = -1;
    marks[0][4] = -16;
    marks[0][5] = 5;
    Grid asiba = ground();
    asiba[0][0] = 33;
    const std::string text =
        mapText(1, asiba, {}, {},
                // "ID" is tested before "background": this is an ID line.
                "background:IDx:12\r\n"
                "a comment line\r\n" +
                    layer("xxback-frontyy", marks) + layer("front-back", marks) +
                    // An unknown kind: its cells go nowhere.
                    layer("sky", filled(25, 19, 9)) +
                    // A second back-front replaces the first.
                    layer("back-front", filled(25, 19, 1)));
    Map& m = load("k.txt", text);
    EXPECT_EQ(m.id, 0); // the ID line's second token is "IDx" -> parseInt gives 0
    EXPECT_EQ(m.background, nullptr);
    ASSERT_NE(m.frontBackLayer, nullptr);
    EXPECT_EQ(m.frontFrontLayer, nullptr);
    const MapLayer& fb = *m.frontBackLayer;
    EXPECT_EQ(fb.getCell(0, 0), 17);
    EXPECT_EQ(fb.getCell(1, 0), 8);
    EXPECT_EQ(fb.getCell(2, 0), 9);
    EXPECT_EQ(fb.getCell(3, 0), -1);
    EXPECT_EQ(fb.getCell(4, 0), -8);
    EXPECT_EQ(fb.getCell(5, 0), 5);
    EXPECT_EQ(m.asiba(0, 0), 33);
    EXPECT_EQ(m.backFrontLayer->getCell(7, 7), 1);
    // No layer may have received the 9s of the unknown kind. Cell (0, 1) serves as the probe
    // because none of the known layers was given a 9 there.
    for (MapLayer* l : m.layers) {
        if (l != nullptr) {
            EXPECT_NE(l->getCell(0, 1), 9);
        }
    }
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(MapLoad, IdLineSecondToken) {
    // The second ID line comes after the layers and still overrides the first.
    Map& m = load("i.txt", mapText(1, ground()) + "ID:55\r\n");
    EXPECT_EQ(m.id, 55);
}

TEST_F(MapLoad, ShortCellLineIsReportedAndReadingGoesOn) {
    std::string events = layer("move_event", filled(25, 19));
    const std::string shortLine = "0,0,0\r\n";
    // Skips the layer line, so the replacement covers exactly the first cell line and its CR LF.
    const std::size_t firstCells = events.find("\r\n") + 2;
    events.replace(firstCells, events.find("\r\n", firstCells) + 2 - firstCells,
                   shortLine); // the first row: three cells
    std::string text = header(25, 19) + "ID:7\r\n" + layer("asiba", ground()) +
                       layer("enemy", filled(25, 19)) + events + "ID:8\r\n";
    Map& m = load("s.txt", text);
    // The box shows the ID known when the short line was met, 7, since ID:8 is read only
    // afterwards.
    EXPECT_EQ(boxTexts(), (std::vector<std::u16string>{u"0,0,0", u"MapID = 7"}));
    EXPECT_EQ(m.id, 8); // reading went on after the short layer
    EXPECT_EQ(m.moveEvent(24, 18), 0);
}

TEST_F(MapLoad, MissingLinesAtTheEndAreReported) {
    std::string text = header(25, 19) + "ID:4\r\n" + layer("asiba", ground()) +
                       layer("enemy", filled(25, 19)) + "layer:move_event,1,chip.png\r\n0";
    Map& m = load("e.txt", text);
    // Eighteen of the nineteen rows are absent too, yet there is one report of two boxes, not one
    // per row. Cells that were not filled stay 0.
    EXPECT_EQ(boxTexts(), (std::vector<std::u16string>{u"0", u"MapID = 4"}));
    EXPECT_EQ(m.moveEvent(0, 0), 0);
}

TEST_F(MapLoad, BadFilesFailCleanly) {
    const std::string body = "ID:1\r\n" + layer("asiba", ground()) +
                             layer("enemy", filled(25, 19)) + layer("move_event", filled(25, 19));
    // The header cases change one thing each and keep a sound body, so the refusal must come from
    // the header. In the last case only one of the three required play layers is present.
    const struct {
        const char* name;
        std::string bytes;
        const char16_t* message; // expected start of the message
    } cases[] = {
        {"columns0.txt", "0,19,32,32,0,0\r\n" + body, u"マップの大きさが不正です。：columns0.txt"},
        {"rowsneg.txt", "25,-3,32,32,0,0\r\n" + body, u"マップの大きさが不正です。：rowsneg.txt"},
        {"huge.txt", "100000,100000,32,32,0,0\r\n" + body, u"マップの大きさが不正です。：huge.txt"},
        {"width0.txt", "25,19,0,32,0,0\r\n" + body, u"マップの大きさが不正です。：width0.txt"},
        {"height0.txt", "25,19,32,0,0,0\r\n" + body, u"マップの大きさが不正です。：height0.txt"},
        {"blockhuge.txt", "25,19,32,99999,0,0\r\n" + body,
         u"マップの大きさが不正です。：blockhuge.txt"},
        {"short.txt", "25,19,32,32,0\r\n" + body, u"NoSuchElementException"},
        {"empty.txt", "", u"NoSuchElementException"},
        {"nochip.txt", header(25, 19) + layer("asiba", ground(), "missing.png"),
         u"FileNotFoundException"},
        {"nolayers.txt", header(25, 19) + "ID:1\r\n" + layer("asiba", ground()),
         u"マップに足場・敵・移動イベントのレイヤーがありません。：nolayers.txt"},
    };
    for (const auto& c : cases) {
        // Stays in place when nothing is thrown and then fails the comparison below. Only the
        // start is compared, as some messages go on with further detail.
        LString message = u"(nothing thrown)";
        try {
            load(c.name, c.bytes);
        } catch (const llib::excp::Exception& e) {
            message = e.getMessage();
        }
        EXPECT_EQ(message.indexOf(c.message), 0) << c.name;
    }
    LString missing;
    try {
        // Does not use the fixture's load(), which would create the file first.
        Map(800, 600).load(u"absent.txt", &device);
    } catch (const llib::excp::FileNotFoundException& e) {
        missing = e.getMessage();
    }
    EXPECT_GE(missing.indexOf(u"absent.txt"), 0);
}

TEST_F(MapLoad, InvalidEnemyCellsReportedOnceAndCleared) {
    // Row 5 holds a valid 6 in column 3 and an invalid 8 in column 4; row 6 holds an invalid -2.
    // Both invalid cells become 0 but share one box.
    Grid enemies = filled(25, 19);
    enemies[5][3] = 6;
    enemies[5][4] = 8;
    enemies[6][4] = -2;
    Map& m = load("en.txt", mapText(2, ground(), {}, enemies));
    // An assertion that ends the test, because boxTexts()[0] below needs an entry.
    ASSERT_EQ(testsupport::boxes().count(), 1u);
    EXPECT_EQ(boxTexts()[0].find(u"不正な敵IDが指定されました。"), 0u);
    EXPECT_EQ(m.enemyAt(3, 5), 6);
    EXPECT_EQ(m.enemyAt(4, 5), 0);
    EXPECT_EQ(m.enemyAt(4, 6), 0);
}

TEST_F(MapLoad, ScrollClampsUpperBoundFirst) {
    Grid big = filled(100, 15);
    Map& m = load("big.txt", mapText(1, big));
    ASSERT_EQ(m.pixelWidth, 3200);
    ASSERT_EQ(m.pixelHeight, 480);
    // The upper bound is map size less view size: 3200 - 800 = 2400 across and 480 - 600 = -120
    // down. The map is lower than the view, so the vertical bound is negative and wins over the
    // lower bound of 0: even y = 0 becomes -120. Testing 0 first would turn -40 into 0.
    const struct {
        int x, y, wantX, wantY;
    } cases[] = {
        {-5, 10000, 0, -120},
        {1000, 0, 1000, -120},
        {5000, -40, 2400, -120},
        {2400, 0, 2400, -120},
    };
    for (const auto& c : cases) {
        m.setScroll(c.x, c.y);
        EXPECT_EQ(m.scrollX, c.wantX) << c.x;
        EXPECT_EQ(m.scrollY, c.wantY) << c.y;
        for (MapLayer* l : m.layers) {
            if (l != nullptr) {
                EXPECT_EQ(l->scrollX, c.wantX);
                EXPECT_EQ(l->scrollY, c.wantY);
            }
        }
    }
    // Passes values straight to the layers, even those outside both bounds.
    m.setScrollUnclamped(-800, 9000);
    EXPECT_EQ(m.asibaLayer->scrollX, -800);
    EXPECT_EQ(m.moveEventLayer->scrollY, 9000);
}

TEST_F(MapLoad, LayerCellAccess) {
    MapLayer layer(false, 800, 600, 3, 2);
    EXPECT_EQ(layer.getCell(2, 1), 0);
    EXPECT_EQ(layer.getCell(3, 0), -1);
    EXPECT_EQ(layer.getCell(0, -1), -1);
    layer.setCell(2, 1, 5);
    EXPECT_EQ(layer.getCell(2, 1), 5);
    // Reading outside the layer gives -1, but writing there throws. With both indexes wrong, as in
    // {-1, 9}, the message is about i, which is tested first.
    const struct {
        int i, j;
        const char16_t* text;
    } bad[] = {{3, 0, u"iの値が範囲外です。：3"},
               {-1, 9, u"iの値が範囲外です。：-1"},
               {0, 2, u"jの値が範囲外です。：2"}};
    for (const auto& b : bad) {
        try {
            layer.setCell(b.i, b.j, 1);
            ADD_FAILURE() << "nothing thrown";
        } catch (const llib::excp::IllegalArgumentException& e) {
            EXPECT_EQ(e.getMessage(), LString(b.text));
        }
    }
}

} // namespace
} // namespace suiryo::action::map
