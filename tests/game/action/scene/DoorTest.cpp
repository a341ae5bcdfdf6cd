// Doors open on a press of Up: after an arrival Up must come up before a
// door takes the player anywhere again.

#include "game/action/manager/ObjectManager.h"
#include "game/action/map/Map.h"
#include "game/action/player/Player.h"
#include "game/action/stage/StageData.h"
#include "tests/game/action/map/MapFixture.h"
#include "tests/game/action/scene/StageSceneFixture.h"

#include <string>
#include <vector>

namespace stagetest {
namespace {

using suiryo::action::ActionScene;

constexpr std::int32_t kUp = 1;

// A layer of 25 x 19 cells, `cell(column, row)` each.
template <typename Cell> std::string layer(const std::string& header, Cell cell) {
    std::string text = "layer:" + header + "\r\n";
    for (int r = 0; r < 19; ++r) {
        for (int c = 0; c < 25; ++c) {
            text += std::to_string(cell(c, r)) + (c < 24 ? "," : "\r\n");
        }
    }
    return text;
}

// One screen with a solid floor in row 18 and a door to `target` in
// `doorColumn` of row 16, where a player standing on the floor is.
std::string doorMap(int id, int doorColumn, int target) {
    std::string m = "25,19,32,32,0,0\r\nID:" + std::to_string(id) + "\r\n";
    m += "background:image/bg.ltx\r\n";
    m += layer("asiba,1,image/chip_none.ltx", [](int, int r) { return r == 18 ? 2 : 0; });
    m += layer("enemy,1,image/chip_none.ltx", [](int, int) { return 0; });
    m += layer("move_event,1,image/chip_none.ltx", [doorColumn, target](int c, int r) {
        return c == doorColumn && r == 16 ? target : 0;
    });
    m += layer("back-front,64,image/chip_ground.png", [](int, int r) { return r == 18 ? 1 : 0; });
    return m;
}

// Stage 1 over two maps joined by a door: map 1 has it where Kaya starts
// (column 1), map 5 in column 10.
class DoorTest : public StageSceneTest {
protected:
    void SetUp() override {
        StageSceneTest::SetUp();
        writeStageContent(dir);
        dir.write("data/door_m1.txt", doorMap(1, 1, 5));
        dir.write("data/door_m5.txt", doorMap(5, 10, 1));
        dir.write("data/tokoyo_stage1.dat",
                  suiryo::action::map::test::records({u"data/door_m1.txt", u"data/door_m5.txt"}));
    }
    // Starts the stage with Kaya standing on map 1's door.
    void standOnTheDoor() {
        ASSERT_TRUE(start(6, 0, false));
        playing();
        frames(30);
        ASSERT_EQ(mapId(), 1);
        ASSERT_EQ(scene()->objectManager->player->x / 32, 1);
    }
    std::int32_t mapId() { return scene()->stage->currentMap->id; }
    // Frames with the mask held; the map ids arrived at on the way.
    std::vector<std::int32_t> hold(std::int32_t mask, int n) {
        std::vector<std::int32_t> arrivals;
        for (int i = 0; i < n; ++i) {
            const std::int32_t before = mapId();
            frame(mask);
            if (mapId() != before) {
                arrivals.push_back(mapId());
            }
        }
        return arrivals;
    }
};

TEST_F(DoorTest, UpHeldThroughADoorTakesThePlayerThroughOnce) {
    ASSERT_NO_FATAL_FAILURE(standOnTheDoor());
    EXPECT_EQ(hold(kUp, 400), std::vector<std::int32_t>{5});
    EXPECT_EQ(scene()->flags, ActionScene::PLAYING);
    EXPECT_EQ(scene()->objectManager->player->x / 32, 10) << "on map 5's door";
}

TEST_F(DoorTest, AFreshPressAfterTheArrivalGoesBackThroughTheDoor) {
    ASSERT_NO_FATAL_FAILURE(standOnTheDoor());
    ASSERT_EQ(hold(kUp, 100), std::vector<std::int32_t>{5});
    ASSERT_EQ(scene()->flags, ActionScene::PLAYING);
    EXPECT_TRUE(hold(0, 1).empty());
    EXPECT_EQ(hold(kUp, 100), std::vector<std::int32_t>{1});
    EXPECT_EQ(scene()->objectManager->player->x / 32, 1) << "on map 1's door";
    // A press that goes on from before the arrival: the door needs another.
    EXPECT_TRUE(hold(kUp, 100).empty());
}

} // namespace
} // namespace stagetest
