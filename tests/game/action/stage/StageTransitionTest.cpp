/*
 * Drives a stage's map-to-map transitions without a real game: a fixture writes small linked maps
 * and puts a position on an exit, and checkHitMoveEvent builds the shifter held in stage->shifter.
 * A slide moves both maps over a fixed number of frames, while a wipe or curtain covers the
 * screen, switches maps behind it and uncovers. The tests check where the player enters, which
 * transition is chosen, when the map changes, and that a second one cannot start meanwhile. The
 * last two tests build shifters directly, for step sizes and for map pairs that the second stage
 * decides by id.
 */
#include "adventure/effect/SoftEdgeEffect.h"
#include "foundation/excp/Exception.h"
#include "game/action/stage/EffectMapShifter.h"
#include "game/action/stage/MapShifter.h"
#include "game/action/stage/TokoyoStage1.h"
#include "game/action/stage/TokoyoStage2.h"
#include "tests/game/action/stage/StageFixture.h"

#include <typeinfo>

namespace suiryo::action::stage {
namespace {

using namespace test;
using lae::adv::effect::AlphaShiftEffect;
using lae::adv::effect::CurtainEffect;
using shift::EffectMapShifter;
using shift::MapShifter;

// The maps link to each other by id: the last number of a column, row or cell is the map it leads
// to. Cells are 32 pixels, so a 25 x 19 map is 800 x 608 and leaves the camera 8 pixels of
// vertical travel on an 800 x 600 screen.
class Transitions : public StageTest<TokoyoStage1> {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // Linked exits need not lie at the same place on both maps. Map 30 leaves through rows
        // 10-12 and map 5 answers with rows 3-5, so an entry position is shifted by the distance
        // between the two runs.
        writeStage({
            {"m1.txt", stageMap(1, 25, 19, column(24, 0, 17, 2))},
            {"m2.txt", stageMap(2, 25, 19, column(0, 0, 17, 1))},
            {"m30.txt", stageMap(30, 30, 19, column(29, 10, 12, 5))},
            {"m5.txt", stageMap(5, 30, 19, column(0, 3, 5, 30))},
            {"m40.txt", stageMap(40, 25, 40, row(39, 5, 7, 41))},
            {"m41.txt",
             stageMap(41, 25, 19, row(0, 5, 7, 40) + std::vector<Cell>{{10, 10, 7}, {0, 0, 8}})},
            {"m7.txt", stageMap(7, 25, 19, {{3, 5, 41}})},
            {"m8.txt", stageMap(8, 25, 19, {{0, 18, 41}})},
            {"m50.txt", stageMap(50, 50, 19, row(18, 30, 32, 51))},
            {"m51.txt", stageMap(51, 25, 19, row(0, 5, 7, 50))},
        });
        load();
    }
    // One frame as the stage scene runs it: the effect layer while a wipe
    // covers or uncovers, then the stage's transition step.
    bool frame() {
        // The stage's step waits until the layer reports its effect finished, and then runs in the
        // same frame. A slide installs no effect, so it steps at once. The result is true just on
        // the frame that ends a transition.
        if (host.layer.effect != nullptr && !host.layer.update(false)) {
            return false;
        }
        return stage->stepShifter();
    }
    // Puts the stage on a map directly, without moving the camera or the player. A failed ASSERT
    // here leaves this helper but not the calling test, so callers that use the shifter still have
    // to check it for null.
    void leave(int mapId, int x, int y, bool up = false) {
        stage->currentMap = &mapOf(mapId);
        ASSERT_TRUE(stage->checkHitMoveEvent(x, y, up)) << mapId;
    }
};

// The first four are slides, each with a class of its own. Wipe and Curtain share EffectMapShifter
// and differ in the type of their effects.
enum class Kind { Right, Left, Down, Up, Wipe, Curtain };

// Worked entry: leaving map 30 at y = 359 is row 11, the second of its run, 7 pixels down. The
// second row of map 5's run is row 4, so entryY is 4 * 32 + 7 = 135. A door enters at the middle
// of the cell that leads back: cell (3, 5) gives 3 * 32 + 16 = 112 and 5 * 32 + 16 = 176.
TEST_F(Transitions, EntryPositionsAndTheChoiceOfTransition) {
    const struct {
        const char* name;
        int from, x, y;
        bool up;
        int to, entryX, entryY;
        Kind kind;
        bool vertical, reversed; // of a wipe
        // A slide's target starts one screen away from its resting scroll. Going up into map 40,
        // the camera rests at 1280 - 600 = 680, so the start is 680 + 600 = 1280.
        int scrollX, scrollY;    // of the new map, for a slide
    } cases[] = {
        // Rows 10-12 lead to map 5, whose cells for map 30 start at row 3.
        {"right, camera bottom to top", 30, 961, 359, false, 5, 1, 135, Kind::Wipe, false, false, 0,
         0},
        {"left, camera top to bottom", 5, -1, 135, false, 30, 959, 359, Kind::Wipe, false, true, 0,
         0},
        {"right, camera stays", 1, 801, 526, false, 2, 1, 526, Kind::Right, false, false, -800, 8},
        {"left, camera stays", 2, -1, 526, false, 1, 799, 526, Kind::Left, false, false, 800, 8},
        {"down, camera stays", 40, 200, 1281, false, 41, 200, 1, Kind::Down, false, false, 0, -600},
        {"up, camera stays", 41, 200, -1, false, 40, 200, 1279, Kind::Up, false, false, 0, 1280},
        {"down, camera middle to left", 50, 1000, 609, false, 51, 200, 1, Kind::Wipe, true, false,
         0, 0},
        {"up, camera left to middle", 51, 200, -1, false, 50, 1000, 607, Kind::Wipe, true, true, 0,
         0},
        {"door", 41, 330, 330, true, 7, 112, 176, Kind::Curtain, false, false, 0, 0},
        // The first column's top exit is a top exit.
        {"up from the first column", 41, 5, -1, false, 8, 5, 607, Kind::Up, false, false, 0, 608},
    };
    for (const auto& c : cases) {
        host.events.clear();
        host.flags = 0;
        leave(c.from, c.x, c.y, c.up);
        ASSERT_NE(stage->shifter, nullptr) << c.name;
        shift::Shifter& s = *stage->shifter;
        EXPECT_EQ(s.entryX, c.entryX) << c.name;
        EXPECT_EQ(s.entryY, c.entryY) << c.name;
        map::Map& next = mapOf(c.to);
        EXPECT_FALSE(next.showBackground) << c.name;
        if (c.kind == Kind::Wipe || c.kind == Kind::Curtain) {
            auto* wipe = dynamic_cast<EffectMapShifter*>(&s);
            ASSERT_NE(wipe, nullptr) << c.name;
            EXPECT_EQ(wipe->to, &next);
            // Only the cover has been asked for at this point; the reveal follows once the maps
            // are switched.
            EXPECT_EQ(host.events, std::vector<std::string>{"cover"}) << c.name;
            EXPECT_EQ(host.layer.effect, wipe->coverEffect);
            EXPECT_EQ(wipe->coverEffect->color.toARGB(), 0xFF000000u);
            if (c.kind == Kind::Curtain) {
                EXPECT_NE(dynamic_cast<CurtainEffect*>(wipe->coverEffect), nullptr) << c.name;
                EXPECT_NE(dynamic_cast<CurtainEffect*>(wipe->revealEffect), nullptr) << c.name;
            } else {
                auto* cover = dynamic_cast<AlphaShiftEffect*>(wipe->coverEffect);
                auto* reveal = dynamic_cast<AlphaShiftEffect*>(wipe->revealEffect);
                ASSERT_NE(cover, nullptr) << c.name;
                ASSERT_NE(reveal, nullptr) << c.name;
                EXPECT_FALSE(cover->in);
                EXPECT_TRUE(reveal->in);
                EXPECT_EQ(cover->vertical, c.vertical) << c.name;
                EXPECT_EQ(cover->reversed, c.reversed) << c.name;
                EXPECT_EQ(reveal->vertical, c.vertical) << c.name;
                EXPECT_EQ(cover->step, 25);
            }
        } else {
            auto* slide = dynamic_cast<MapShifter*>(&s);
            ASSERT_NE(slide, nullptr) << c.name;
            // Compared by exact type, since the cast to MapShifter succeeds for all four
            // directions.
            const std::type_info& want = c.kind == Kind::Right  ? typeid(shift::RightMapShifter)
                                         : c.kind == Kind::Left ? typeid(shift::LeftMapShifter)
                                         : c.kind == Kind::Down ? typeid(shift::DownMapShifter)
                                                                : typeid(shift::UpMapShifter);
            EXPECT_EQ(typeid(s), want) << c.name;
            EXPECT_EQ(host.flags, 0x12) << c.name;
            EXPECT_EQ(next.scrollX, c.scrollX) << c.name;
            EXPECT_EQ(next.scrollY, c.scrollY) << c.name;
            // The scroll has to reach the layers as well as the map, or the cells would not move
            // with it.
            EXPECT_EQ(next.asibaLayer->scrollX, c.scrollX) << c.name;
        }
        // The transition is dropped before it has run, so its traces are undone by hand. A shifter
        // left in place would make the next leave() fail, and a background left hidden would let a
        // later check pass without the transition having hidden it.
        stage->shifter.reset();
        host.layer.clearEffect();
        next.showBackground = true;
    }
}

TEST_F(Transitions, SlideMovesBothMapsAndTheObjectsThenSwitches) {
    map::Map& from = mapOf(1);
    map::Map& to = mapOf(2);
    // Since leave() does not move the camera, it is set here to where y = 526 holds it: the
    // bottom, 608 - 600 = 8.
    from.setScroll(0, 8);
    leave(1, 801, 526);
    EXPECT_FALSE(stage->checkHitMoveEvent(801, 526, false)); // one at a time
    // Read after the transition has started, so the later comparison counts just what the switch
    // empties.
    const int emptied = host.emptied;
    // 800 pixels at 40 a frame take 20 frames. The last step also makes the switch, so the
    // half-way checks stop at k = 19.
    for (int k = 1; k <= 20; ++k) {
        const bool ended = frame();
        EXPECT_EQ(ended, k == 20) << k;
        EXPECT_EQ(host.shiftedX, -40 * k) << k;
        if (k < 20) {
            EXPECT_EQ(from.scrollX, 40 * k);
            EXPECT_EQ(to.scrollX, -800 + 40 * k);
            EXPECT_EQ(stage->currentMap, &from);
        }
    }
    EXPECT_EQ(host.shiftedY, 0);
    EXPECT_EQ(stage->shifter, nullptr);
    EXPECT_EQ(stage->currentMap, &to);
    EXPECT_EQ(to.scrollX, 0);
    EXPECT_EQ(to.scrollY, 8);
    EXPECT_TRUE(to.showBackground);
    EXPECT_EQ(host.emptied, emptied + 1);
    // The player left at x = 801 and everything moved by -800, which gives 1.
    EXPECT_EQ(host.playerX, 1);
    EXPECT_EQ(host.playerY, 526);
    EXPECT_EQ(host.quietUpdates, 0);
    EXPECT_FALSE(frame()); // nothing running
}

TEST_F(Transitions, WipeCoversSwitchesBehindAndUncovers) {
    leave(41, 330, 330, true);
    // The manager's update at the switch point finds the player on the way
    // back (a door cell, up reported held): no second transition starts.
    host.onQuietUpdate = [this] { EXPECT_FALSE(stage->checkHitMoveEvent(112, 176, true)); };
    // This raw pointer is good only while the stage holds the shifter; it is compared at the
    // switch, when the reveal is still to run, and not after the end.
    auto* wipe = dynamic_cast<EffectMapShifter*>(stage->shifter.get());
    ASSERT_NE(wipe, nullptr);
    int switchedAt = 0;
    int endedAt = 0;
    // The bound of 200 frames makes a transition that never ends fail the checks below instead of
    // hanging.
    for (int k = 1; k <= 200 && endedAt == 0; ++k) {
        if (frame()) {
            endedAt = k;
        }
        if (switchedAt == 0 && stage->currentMap->id == 7) {
            switchedAt = k;
            EXPECT_EQ(host.quietUpdates, 1);
            EXPECT_EQ(host.playerX, 112);
            EXPECT_EQ(host.playerY, 176);
            EXPECT_TRUE(stage->currentMap->showBackground);
            EXPECT_EQ(host.events, (std::vector<std::string>{"cover", "reveal"}));
            EXPECT_EQ(stage->shifter.get(), wipe);
        }
    }
    // Curtains: (800 / 2 + 800 / 5) / 25 = 22.4, so 23 steps after the frame
    // the effect is installed in; the reveal the same again.
    EXPECT_EQ(switchedAt, 24);
    EXPECT_EQ(endedAt, 48);
    EXPECT_EQ(stage->shifter, nullptr);
    EXPECT_EQ(host.layer.effect, nullptr);
    EXPECT_EQ(host.quietUpdates, 1);
    EXPECT_EQ(host.events.size(), 2u);
}

TEST_F(Transitions, AnUnknownTargetMapIsAnError) {
    dir.write("m60.txt", stageMap(60, 25, 19, column(24, 0, 17, 99)));
    // Added to the loaded stage by hand, and owned by stage->maps because currentMap is a plain
    // pointer.
    stage->maps.push_back(std::make_unique<map::Map>(800, 600));
    stage->maps.back()->load(u"m60.txt", &device);
    stage->currentMap = stage->maps.back().get();
    try {
        (void)stage->checkHitMoveEvent(801, 100, false);
        ADD_FAILURE() << "nothing thrown";
    } catch (const llib::excp::Exception& e) {
        EXPECT_EQ(e.getMessage(),
                  llib::LString(u"指定されたマップIDのマップが見つかりませんでした。：99"));
    }
    EXPECT_EQ(stage->shifter, nullptr);
    EXPECT_EQ(stage->currentMapId, 1);
    // Reported once; standing on the event afterwards starts nothing.
    EXPECT_FALSE(stage->checkHitMoveEvent(801, 100, false));
    EXPECT_EQ(stage->shifter, nullptr);
}

TEST_F(Transitions, NoEventNoTransition) {
    stage->currentMap = &mapOf(1);
    EXPECT_FALSE(stage->checkHitMoveEvent(400, 526, true));
    // x = 799 is in column 24, whose cells lead to map 2, but still inside the 800-pixel map. An
    // edge exit starts only past the edge, as at 801.
    EXPECT_FALSE(stage->checkHitMoveEvent(799, 526, false));
    EXPECT_EQ(stage->shifter, nullptr);
    EXPECT_TRUE(mapOf(2).showBackground);
}

// Each step is a twentieth of the screen: 800 / 20 = 40 across and 600 / 20 = 30 down. Left and up
// are negative, and a slide has no step on its other axis.
TEST(MapShifters, StepSizesForTheScreen) {
    map::Map a(800, 600);
    map::Map b(800, 600);
    EXPECT_EQ(shift::LeftMapShifter(&a, &b, 800).stepX(), -40);
    EXPECT_EQ(shift::RightMapShifter(&a, &b, 800).stepX(), 40);
    EXPECT_EQ(shift::UpMapShifter(&a, &b, 600).stepY(), -30);
    EXPECT_EQ(shift::DownMapShifter(&a, &b, 600).stepY(), 30);
    EXPECT_EQ(shift::DownMapShifter(&a, &b, 600).stepX(), 0);
    EXPECT_EQ(shift::LeftMapShifter(&a, &b, 800).stepY(), 0);
}

// The maps carry nothing but an id, so the choice rests on the pair alone, in both directions. A
// null result means the stage names no special transition for that pair.
TEST(Stage2Transitions, SomeMapPairsAlwaysWipe) {
    const struct {
        int from, to;
        bool wipe, vertical;
    } cases[] = {
        {16, 6, true, true},   {6, 16, true, true},   {14, 6, true, true},    {6, 14, true, true},
        {17, 18, true, false}, {18, 17, true, false}, {18, 19, true, false},  {19, 18, true, false},
        {1, 20, false, false}, {6, 17, false, false}, {16, 14, false, false},
    };
    TokoyoStage2 stage(800, 600);
    for (const auto& c : cases) {
        map::Map from(800, 600);
        map::Map to(800, 600);
        from.id = c.from;
        to.id = c.to;
        auto made = stage.createShifter(&from, &to, stage.screenSize);
        EXPECT_EQ(made != nullptr, c.wipe) << c.from << "-" << c.to;
        if (!made)
            continue;
        auto* wipe = dynamic_cast<EffectMapShifter*>(made.get());
        ASSERT_NE(wipe, nullptr);
        auto* cover = dynamic_cast<AlphaShiftEffect*>(wipe->coverEffect);
        auto* reveal = dynamic_cast<AlphaShiftEffect*>(wipe->revealEffect);
        ASSERT_NE(cover, nullptr);
        ASSERT_NE(reveal, nullptr);
        EXPECT_EQ(cover->vertical, c.vertical) << c.from << "-" << c.to;
        EXPECT_FALSE(cover->reversed);
        EXPECT_FALSE(cover->in);
        EXPECT_TRUE(reveal->in);
        EXPECT_EQ(reveal->color.toARGB(), 0xFF000000u);
        // Never started: the transition deletes both effects itself.
    }
}

} // namespace
} // namespace suiryo::action::stage
