#include "foundation/excp/Exception.h"
#include "foundation/io/ByteFileReader.h"
#include "framework/graphics/Texture.h"
#include "game/action/stage/TokoyoStage1.h"
#include "tests/game/action/stage/StageFixture.h"

namespace suiryo::action::stage {
namespace {

using namespace test;

using StageLists = StageTest<TokoyoStage1>;

std::vector<std::u16string> repeated(const std::u16string& line, std::size_t times,
                                     std::vector<std::u16string> after = {}) {
    std::vector<std::u16string> lines(times, line);
    lines.insert(lines.end(), after.begin(), after.end());
    return lines;
}

// Every map of a stage is held for the whole stage: a list stops at 256
// maps, and the lines after them are reported once and not read.
TEST_F(StageLists, AListStopsAtItsCapWithOneBox) {
    const struct {
        std::size_t entries;
        std::size_t maps;
        bool reported;
    } cases[] = {{255, 255, false}, {256, 256, false}, {257, 256, true}, {600, 256, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        testsupport::boxes().clear();
        // Missing files and empty lines after the cap are no maps: no box.
        writeStage({{"m1.txt", stageMap(1, 25, 19, {})}},
                   repeated(u"m1.txt", c.entries - 1, {u"", u"gone.txt"}));
        TokoyoStage1& s = load();
        EXPECT_EQ(s.maps.size(), c.maps);
        ASSERT_EQ(testsupport::boxes().count(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(
                testsupport::boxes().records()[0].text,
                u"ステージのマップが多すぎます。256個より後のマップは読み込みません。：list.dat");
        }
    }
}

// A map of four layers of 256 x 1024 cells: 2^20 cells, made in memory.
std::unique_ptr<map::Map> largeMap() {
    auto m = std::make_unique<map::Map>(800, 600);
    m->columns = 256;
    m->rows = 1024;
    m->blockWidth = m->blockHeight = 32;
    m->pixelWidth = 256 * 32;
    m->pixelHeight = 1024 * 32;
    const auto layer = [](bool drawable) {
        return std::make_unique<map::MapLayer>(drawable, 800, 600, 256, 1024);
    };
    m->asibaLayer = layer(false);
    m->enemyLayer = layer(false);
    m->moveEventLayer = layer(false);
    m->backBackLayer = layer(true);
    m->layers = {m->asibaLayer.get(),
                 m->enemyLayer.get(),
                 m->moveEventLayer.get(),
                 m->backBackLayer.get(),
                 nullptr,
                 nullptr,
                 nullptr};
    return m;
}

// Every map keeps its own cells for the whole stage, however often the list
// names it: the stage stops before the map that would take its cells past
// the bound, with one box, and reads none of the list after it.
TEST_F(StageLists, AStageStopsAtItsCellBoundWithOneBox) {
    constexpr std::size_t kCellsPerMap = std::size_t{1} << 20;
    const std::size_t fit = StageData::kMaxStageCells / kCellsPerMap;
    const struct {
        std::size_t entries;
        std::size_t maps;
        std::size_t loads;
        bool reported;
    } cases[] = {{fit, fit, fit, false}, {fit + 1, fit, fit + 1, true}, {40, fit, fit + 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        testsupport::boxes().clear();
        writeStage({}, repeated(u"big.txt", c.entries));
        std::size_t loads = 0;
        const StageData::MapSource source{[](const llib::LString&) { return true; },
                                          [&](const llib::LString&) {
                                              ++loads;
                                              return largeMap();
                                          }};
        stage = std::make_unique<TokoyoStage1>(800, 600);
        stage->setHost(&host);
        llib::io::ByteFileReader list(u"list.dat");
        stage->readStageList(list, u"list.dat", source, &device);
        EXPECT_EQ(stage->maps.size(), c.maps);
        EXPECT_EQ(loads, c.loads);
        ASSERT_EQ(testsupport::boxes().count(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(
                testsupport::boxes().records()[0].text,
                u"ステージのマップが大きすぎます。マス目の合計が8388608個を超えるマップから後は"
                u"読み込みません。：list.dat");
        }
    }
}

// A list file past the record files' bound is refused before any of it is
// read, naming it: not read as its first bytes past 4 GiB, nor as half a
// billion empty records for 2 GiB of zeros.
TEST_F(StageLists, AListPastTheFileBoundIsRefusedUnread) {
    dir.write("m1.txt", stageMap(1, 25, 19, {}));
    const std::string head = map::test::records({u"m1.txt"});
    for (const std::uint64_t size :
         {(std::uint64_t{4} << 30) + head.size(), (std::uint64_t{2} << 30) + 4096}) {
        SCOPED_TRACE(size);
        if (!dir.writeSparse("list.dat", size, head)) {
            GTEST_SKIP() << "the file system makes no sparse file of " << size << " bytes";
        }
        TokoyoStage1 s(800, 600);
        s.setHost(&host);
        try {
            s.loadStageList(u"list.dat", &device);
            ADD_FAILURE() << "nothing thrown";
        } catch (const llib::excp::IOException& e) {
            const std::u16string message = e.getMessage();
            const std::u16string start = u"ファイルが大きすぎます。";
            const std::u16string end = u"/list.dat";
            EXPECT_EQ(message.substr(0, start.size()), start);
            ASSERT_GE(message.size(), end.size());
            EXPECT_EQ(message.substr(message.size() - end.size()), end);
        }
        EXPECT_TRUE(s.maps.empty());
    }
}

// Maps that name the same pictures share them: a list that names one map
// many times reads its pictures once.
TEST_F(StageLists, MapsShareTheirPictures) {
    dir.write("bg.png", map::test::pngOf(64, 48, [](int, int) { return 0xFF102030u; }));
    dir.write("sheet.png", map::test::pngOf(256, 64, [](int x, int) { return x < 2 ? 0u : ~0u; }));
    const map::test::Grid cells = map::test::filled(25, 19, 1);
    const std::string pictures = "background:bg.png\r\n" +
                                 map::test::layer("back-back", cells, "sheet.png", 16) +
                                 map::test::layer("front-front", cells, "sheet.png", 16);
    const auto withPictures = [&](int id) {
        return map::test::mapText(id, map::test::filled(25, 19), {}, {}, pictures);
    };
    writeStage({{"m1.txt", withPictures(1)}, {"m2.txt", withPictures(2)}});
    (void)load();
    const std::size_t twoMaps = device.calls(platform::gfx::DeviceOp::CreateTexture).size();

    device.clearLog();
    writeStage({{"m1.txt", withPictures(1)}, {"m2.txt", withPictures(2)}}, repeated(u"m1.txt", 40));
    TokoyoStage1& s = load();
    ASSERT_EQ(s.maps.size(), 42u);
    EXPECT_EQ(device.calls(platform::gfx::DeviceOp::CreateTexture).size(), twoMaps);
    const map::Map& first = *s.maps.front();
    for (const auto& m : s.maps) {
        EXPECT_EQ(&*m->background, &*first.background);
        EXPECT_EQ(&*m->backBackLayer->chips, &*first.backBackLayer->chips);
        EXPECT_EQ(&*m->frontFrontLayer->chips, &*first.backBackLayer->chips);
        EXPECT_EQ(&*m->asibaLayer->chips, &*first.enemyLayer->chips);
    }
    // One sheet at two cell sizes is two textures; the first keeps its cells.
    dir.write("m3.txt", "2,2,16,16,0,0\r\nID:3\r\n" +
                            map::test::layer("asiba", map::test::filled(2, 2), "sheet.png") +
                            map::test::layer("enemy", map::test::filled(2, 2)) +
                            map::test::layer("move_event", map::test::filled(2, 2)));
    writeStage({{"m1.txt", withPictures(1)}}, {u"m3.txt"});
    TokoyoStage1& t = load();
    ASSERT_EQ(t.maps.size(), 2u);
    EXPECT_EQ(t.maps[0]->backBackLayer->chips->cellWidth, 32);
    EXPECT_EQ(t.maps[1]->asibaLayer->chips->cellWidth, 16);
}

// A list line the reader refuses ends the load with the list's name.
TEST_F(StageLists, AnUnreadableListLineNamesTheList) {
    dir.write("m1.txt", stageMap(1, 25, 19, {}));
    dir.write("list.txt", "m1.txt\r\n" + std::string(1100, 'x') + "\r\n");
    TokoyoStage1 s(800, 600);
    s.setHost(&host);
    try {
        s.loadStageList(u"list.txt", &device);
        ADD_FAILURE() << "nothing thrown";
    } catch (const llib::excp::IOException& e) {
        const std::u16string message = e.getMessage();
        const std::u16string end = u"\n：list.txt（2行目）";
        ASSERT_GE(message.size(), end.size());
        EXPECT_EQ(message.substr(message.size() - end.size()), end);
    }
}

} // namespace
} // namespace suiryo::action::stage
