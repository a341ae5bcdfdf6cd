// The game's stage host over a real object manager.

#include "game/action/enemy/Enemy.h"
#include "game/action/item/Scrolls.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/manager/ViewPort.h"
#include "game/action/stage/TokoyoStage1.h"
#include "tests/game/action/stage/StageFixture.h"

namespace suiryo::action::stage {
namespace {

using namespace test;

// Checks the hand-over in both directions: entering a map fills the manager's lists, and
// destroying the stage empties its scroll from them. The manager is declared outside the inner
// block so that it can still be inspected afterwards.
TEST(ManagerStageHost, EnteringAMapFillsTheManagerAndTheStageLetsGoOfItsScroll) {
    testsupport::TempDir dir;
    dir.write("chip.png", map::test::blankChip());
    dir.write("m6.txt", stageMap(6, 50, 19, {}, {{1, 2, 1}}));
    platform::gfx::FaultInjectingDevice device;

    manager::ObjectManager objects;
    manager::ViewPort view;
    objects.viewPort = &view;
    {
        TokoyoStage1 stage(800, 600);
        stage.manager = &objects;
        objects.stage = &stage;
        stage.maps.push_back(std::make_unique<map::Map>(800, 600));
        stage.maps.back()->load(u"m6.txt", &device);
        stage.currentMap = stage.maps.back().get();
        auto* scroll = new item::MitibikiNoSho();
        // Map id, column and row; the 6 must match the map loaded above for the scroll to appear.
        stage.placements.push_back({6, 42, 8, scroll});
        stage.enterMap();

        // 50 columns and 19 rows of 32 pixels give 1600 by 608.
        EXPECT_EQ(view.mapWidth, 1600);
        EXPECT_EQ(view.mapHeight, 608);
        ASSERT_EQ(objects.enemy.size(), 1u);
        const enemy::Enemy& slime = *objects.enemy[0];
        // Objects are placed at block centres: cell (1, 2) gives 1 * 32 + 16 = 48 and 2 * 32 + 16
        // = 80.
        EXPECT_EQ(slime.x, 48);
        EXPECT_EQ(slime.y, 80);
        EXPECT_FLOAT_EQ(slime.gravityScale, 2.0f);
        EXPECT_EQ(slime.manager, &objects);
        ASSERT_EQ(objects.scrolls.size(), 1u);
        EXPECT_EQ(objects.scrolls[0], scroll);
        EXPECT_EQ(scroll->x, 42 * 32 + 16);
        EXPECT_EQ(scroll->y, 8 * 32 + 16);
        EXPECT_EQ(scroll->manager, &objects);

        // Entering again rebuilds the lists: one enemy, one scroll.
        stage.enterMap();
        EXPECT_EQ(objects.enemy.size(), 1u);
        EXPECT_EQ(objects.scrolls.size(), 1u);
        // The manager outlives the stage, so it must not keep this pointer past the brace.
        // stage.manager stays set, leaving the stage a way to reach the scroll list as it is
        // destroyed.
        objects.stage = nullptr;
    }
    // The stage (deleted first, as the scene does) took its scroll out.
    EXPECT_TRUE(objects.scrolls.empty());
}

} // namespace
} // namespace suiryo::action::stage
