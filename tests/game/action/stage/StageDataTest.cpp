/*
 * Runs two stage classes against map files written to a temporary directory and checks what a
 * recording host was told. Most tests write a list, call load() and then set currentMap by hand
 * before enterMap() or selectMap(). Since load() itself enters the first map, host counts start
 * from that entry. The checkpoint tables instead call onMapChange() on bare stages with neither
 * host nor maps.
 */
#include "foundation/excp/Exception.h"
#include "game/action/stage/TokoyoStage1.h"
#include "game/action/stage/TokoyoStage2.h"
#include "tests/game/action/stage/StageFixture.h"

namespace suiryo::action::stage {
namespace {

using namespace test;

using Stage1 = StageTest<TokoyoStage1>;
using Stage2 = StageTest<TokoyoStage2>;

TEST_F(Stage1, ListSkipsEmptyAndMissingEntries) {
    // The extra lines follow the written maps, so the list reads m1, m20, empty, missing, m1.
    // Three maps result: a repeated name is loaded again as a map of its own.
    writeStage({{"m1.txt", stageMap(1, 25, 19, {})}, {"m20.dat.txt", stageMap(20, 25, 19, {})}},
               {u"", u"missing.txt", u"m1.txt"});
    TokoyoStage1& s = load();
    ASSERT_EQ(s.maps.size(), 3u);
    EXPECT_EQ(s.maps[1]->id, 20);
    EXPECT_EQ(s.currentMap, s.maps[0].get());
    EXPECT_EQ(host.preloads, 1);
    // 25 columns of 32 make 800 and 19 rows make 608, so the map is 8 taller than the 600 given to
    // the stage.
    EXPECT_EQ(host.mapWidth, 800);
    EXPECT_EQ(host.mapHeight, 608);
    EXPECT_EQ(s.mapPixelHeight, 608);
    // The stage's own scroll waits in map 6, block (42, 8).
    ASSERT_EQ(s.placements.size(), 1u);
    EXPECT_EQ(s.placements[0].mapId, 6);
    EXPECT_EQ(s.placements[0].column, 42);
    EXPECT_EQ(s.placements[0].row, 8);
    EXPECT_EQ(s.placements[0].item->scrollId, item::SpecialItem::MITIBIKI_NO_SHO);
    // Destroying the stage must delete its scroll through the host, which has to outlive it. The
    // reference s dangles from here on.
    stage.reset();
    EXPECT_EQ(host.scrollsDeleted, 1);
}

TEST_F(Stage1, TextListAndBadLists) {
    dir.write("m1.txt", stageMap(1, 25, 19, {}));
    // The leading blank line must not count as a map or stop the reading.
    dir.write("list.txt", "\r\nm1.txt\r\n");
    TokoyoStage1 s(800, 600);
    s.setHost(&host);
    s.loadStageList(u"list.txt", &device);
    EXPECT_EQ(s.maps.size(), 1u);

    // A null message marks the list that is never written, so opening it fails. The other two
    // lists exist but yield no map.
    const struct {
        const char* name;
        std::string bytes;
        const char16_t* message;
    } cases[] = {
        {"none.dat", "", nullptr},
        {"allmissing.dat", map::test::records({u"", u"gone.txt"}),
         u"ステージのマップが一つも読み込めませんでした。：allmissing.dat"},
        {"empty.dat", "", u"ステージのマップが一つも読み込めませんでした。：empty.dat"},
    };
    for (const auto& c : cases) {
        if (c.message != nullptr) {
            dir.write(c.name, c.bytes);
        }
        TokoyoStage1 bad(800, 600);
        bad.setHost(&host);
        try {
            bad.loadStageList(llib::LString(c.name), &device);
            ADD_FAILURE() << c.name;
        } catch (const llib::excp::FileNotFoundException& e) {
            if (c.message != nullptr) {
                EXPECT_EQ(e.getMessage(), llib::LString(c.message)) << c.name;
            } else {
                EXPECT_GE(e.getMessage().indexOf(u"none.dat"), 0);
            }
        }
        EXPECT_TRUE(bad.maps.empty());
    }
}

TEST_F(Stage1, EnteringAMapPlacesItsEnemiesAndScroll) {
    // The cells are deliberately out of scan order: {3, 16, 6} comes first here but spawns last.
    // Value 7 at column 1, row 2 lands at 1 * 32 + 16 = 48 and 2 * 32 + 16 = 80.
    writeStage({{"m1.txt", stageMap(1, 25, 19, {}, {{3, 16, 6}, {1, 4, 2}, {1, 2, 7}})},
                {"m6.txt", stageMap(6, 50, 19, {})}});
    TokoyoStage1& s = load();
    EXPECT_EQ(host.emptied, 1);
    // Column by column from the left, each from the top; at block centres.
    EXPECT_EQ(host.spawns,
              (std::vector<FakeStageHost::Spawn>{{7, 48, 80}, {2, 48, 144}, {6, 112, 528}}));
    EXPECT_TRUE(host.placed.empty());
    s.currentMap = &mapOf(6);
    s.enterMap();
    EXPECT_EQ(host.emptied, 2);
    EXPECT_TRUE(host.spawns.empty());
    ASSERT_EQ(host.placed.size(), 1u);
    EXPECT_EQ(host.placed[0].item, s.placements[0].item);
    EXPECT_EQ(host.placed[0].x, 42 * 32 + 16);
    EXPECT_EQ(host.placed[0].y, 8 * 32 + 16);
    EXPECT_EQ(host.mapWidth, 1600);
    // Once taken, the scroll is not placed again.
    host.markScrollTaken(s.placements[0].item);
    s.enterMap();
    EXPECT_TRUE(host.placed.empty());
}

TEST_F(Stage1, CheckpointRules) {
    // The pair of maps decides, not the destination alone. Going 10 to 11 keeps map 10, the one
    // being left, while going back from 3 to 2 gives map 1 at (32, 526).
    const struct {
        int from, to, mapId, x, y;
    } cases[] = {
        {2, 3, 3, 480, 526},    {4, 6, 6, 32, 526}, {8, 9, 9, 96, 526},
        {10, 11, 10, 384, 142}, {3, 2, 1, 32, 526}, {1, 20, 1, 32, 526},
    };
    for (const auto& c : cases) {
        // A fresh stage per case keeps one checkpoint from carrying over into the next.
        TokoyoStage1 s(800, 600);
        s.onMapChange(c.from, c.to);
        EXPECT_EQ(s.currentMapId, c.mapId) << c.from << "->" << c.to;
        EXPECT_EQ(s.entryX, c.x) << c.from << "->" << c.to;
        EXPECT_EQ(s.entryY, c.y) << c.from << "->" << c.to;
    }
}

TEST_F(Stage2, CheckpointRulesAndLearntScroll) {
    const struct {
        int from, to, mapId, x, y;
    } cases[] = {
        {1, 13, 13, 96, 1164},  {13, 14, 14, 2336, 846}, {14, 6, 6, 3104, 526},
        {18, 19, 19, 96, 1038}, {6, 14, 1, 32, 526},
    };
    for (const auto& c : cases) {
        TokoyoStage2 s(800, 600);
        s.onMapChange(c.from, c.to);
        EXPECT_EQ(s.currentMapId, c.mapId) << c.from << "->" << c.to;
        EXPECT_EQ(s.entryX, c.x);
        EXPECT_EQ(s.entryY, c.y);
    }
    writeStage({{"m1.txt", stageMap(1, 25, 19, {})}, {"m6.txt", stageMap(6, 50, 19, {})}});
    // The skill must be set before map 6 is entered. The placement stays in the stage's list, but
    // entering the map no longer puts the scroll down.
    host.skills[4] = true; // skill JN learnt
    TokoyoStage2& s = load();
    ASSERT_EQ(s.placements.size(), 1u);
    EXPECT_EQ(s.placements[0].item->scrollId, item::SpecialItem::TENGE_NO_SHO);
    s.currentMap = &mapOf(6);
    s.enterMap();
    EXPECT_TRUE(host.placed.empty());
}

TEST_F(Stage1, GameOverReturnsToTheCheckpointMap) {
    writeStage({{"m1.txt", stageMap(1, 25, 19, {})},
                {"m10.txt", stageMap(10, 25, 19, {}, {{2, 2, 3}})},
                {"m11.txt", stageMap(11, 25, 19, {})}});
    TokoyoStage1& s = load();
    s.onMapChange(10, 11);
    s.currentMap = &mapOf(11);
    s.selectMap();
    EXPECT_EQ(s.currentMap->id, 10);
    // Only map 10 has an enemy, so one spawn shows that selectMap() also entered the map it chose.
    EXPECT_EQ(host.spawns.size(), 1u);
    EXPECT_EQ(s.entryX, 384);
    EXPECT_EQ(s.entryY, 142);
    EXPECT_TRUE(testsupport::boxes().records().empty());
}

TEST_F(Stage1, CheckpointMapMissingFallsBackToTheStart) {
    writeStage({{"m2.txt", stageMap(2, 25, 19, {})}, {"m3.txt", stageMap(3, 25, 19, {})}});
    TokoyoStage1& s = load();
    s.entryX = 32;
    s.entryY = 526;
    s.currentMapId = 99;
    // With 700 here, finding 32 afterwards shows that the fallback resets the entry point too.
    s.entryX = 700;
    for (int i = 0; i < 2; ++i) {
        s.currentMap = &mapOf(3);
        s.selectMap();
        EXPECT_EQ(s.currentMap->id, 2);
        EXPECT_EQ(s.currentMapId, 2);
        EXPECT_EQ(s.entryX, 32);
        EXPECT_EQ(s.entryY, 526);
        // The fallback has replaced the id with 2, so the unknown id is restored for the second
        // pass. Both passes fall back, yet only one message box appears.
        s.currentMapId = 99;
    }
    ASSERT_EQ(testsupport::boxes().count(), 1u);
    EXPECT_EQ(testsupport::boxes().records()[0].text,
              u"チェックポイントのマップが見つかりませんでした。：99");
}

} // namespace
} // namespace suiryo::action::stage
