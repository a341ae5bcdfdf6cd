#include "foundation/excp/Exception.h"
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
