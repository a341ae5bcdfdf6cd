// The generated stage content loads into the real stages and holds what
// play needs: the maps of each list, matching edge runs, the enemy kinds, the
// scroll's map and clear conditions.

#include "tools/stages/StageContent.h"

#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/graphics/Texture.h"
#include "game/action/stage/EffectMapShifter.h"
#include "game/action/stage/MapShifter.h"
#include "game/action/stage/TokoyoStage1.h"
#include "game/action/stage/TokoyoStage2.h"
#include "tests/game/action/stage/StageFixture.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

namespace suiryo::action::stage {
namespace {

using map::Map;
using map::MoveEdge;
using test::FakeStageHost;

class StageContent : public ::testing::Test {
protected:
    void SetUp() override {
        previous = llib::security::PasswordStore::get("ltx");
        llib::security::PasswordStore::put("ltx", llib::security::kContentScrambleValue);
        ASSERT_TRUE(stagegen::writeStagePictures(dir.path()));
        ASSERT_TRUE(stagegen::writeStageMaps(dir.path()));
        testsupport::boxes().clear();
    }
    void TearDown() override { llib::security::PasswordStore::put("ltx", previous); }

    template <typename Stage> std::unique_ptr<Stage> load(const char16_t* list, int startX) {
        auto stage = std::make_unique<Stage>(800, 600);
        stage->setHost(&host);
        stage->setStart(startX, 526);
        stage->loadStageList(list, &device);
        stage->enterMap();
        return stage;
    }

    // Every edge and door event of every map leads somewhere that leads back,
    // and the transitions the stage makes for them, by kind.
    void walkExits(StageData& stage, std::set<std::string>& kinds) {
        for (auto& from : stage.maps) {
            for (int c = 0; c < from->columns; ++c) {
                for (int r = 0; r < from->rows; ++r) {
                    const int target = from->moveEvent(c, r);
                    if (target > 0) {
                        tryExit(stage, *from, c, r, kinds);
                    }
                }
            }
        }
    }
    void tryExit(StageData& stage, Map& from, int c, int r, std::set<std::string>& kinds) {
        const bool inside = c > 0 && r > 0 && c < from.columns - 1 && r < from.rows - 1;
        int x = c * 32 + 16;
        int y = r * 32 + 14;
        if (!inside) {
            x = c == 0 ? -1 : c == from.columns - 1 ? from.pixelWidth + 1 : x;
            y = r == 0 && c != 0 && c != from.columns - 1 ? -1 : y;
        }
        stage.currentMap = &from;
        const int id = stage.currentMapId;
        ASSERT_TRUE(stage.checkHitMoveEvent(x, y, inside)) << from.id << " " << c << "," << r;
        stage.currentMapId = id;
        shift::Shifter& s = *stage.shifter;
        Map* to = nullptr;
        if (auto* wipe = dynamic_cast<shift::EffectMapShifter*>(&s)) {
            kinds.insert(inside ? "door" : "wipe");
            to = wipe->to;
        } else {
            kinds.insert("slide");
            to = dynamic_cast<shift::MapShifter*>(&s)->to;
        }
        // The entry lies inside the new map, on its edge or at its door.
        EXPECT_GE(s.entryX, 0) << from.id;
        EXPECT_LT(s.entryX, to->pixelWidth) << from.id;
        EXPECT_GE(s.entryY, 0) << from.id;
        EXPECT_LT(s.entryY, to->pixelHeight) << from.id;
        stage.shifter.reset();
        host.layer.clearEffect();
        to->showBackground = true;
    }
    std::set<int> enemyKinds(const StageData& stage) {
        std::set<int> kinds;
        for (const auto& m : stage.maps) {
            for (int c = 0; c < m->columns; ++c) {
                for (int r = 0; r < m->rows; ++r) {
                    if (m->enemyAt(c, r) > 0)
                        kinds.insert(m->enemyAt(c, r));
                }
            }
        }
        return kinds;
    }
    static std::vector<std::tuple<int, int, int>> enemyCells(const Map& m) {
        std::vector<std::tuple<int, int, int>> cells;
        for (int c = 0; c < m.columns; ++c) {
            for (int r = 0; r < m.rows; ++r) {
                if (m.enemyAt(c, r) > 0) {
                    cells.emplace_back(c, r, m.enemyAt(c, r));
                }
            }
        }
        return cells;
    }
    // The top of the first floor (footing 1 or 2) at or below row r.
    static int floorBelow(const Map& m, int c, int r) {
        while (r < m.rows && m.asiba(c, r) != 1 && m.asiba(c, r) != 2) {
            ++r;
        }
        return r * 32;
    }
    // Kaya (feet 50 below her centre) at (x, y) stands on a floor: at most
    // 2 pixels into a solid block (the floor search lifts her onto it) or at
    // most 8 above the top of a one-way or solid one, with free space at her
    // centre.
    static bool standsOnFloor(const Map& m, int x, int y) {
        const int foot = y + 50;
        const int c = x / 32;
        const bool lifted = m.asiba(c, foot / 32) == 2 && foot % 32 <= 2;
        const int drop = floorBelow(m, c, (foot + 31) / 32) - foot;
        return (lifted || (drop >= 0 && drop <= 8)) && m.asiba(c, y / 32) == 0;
    }
    // A place Kaya takes an exit from: standing at an edge, or at a door.
    struct Exit {
        int x, y;
        bool door;
    };
    static std::vector<Exit> standingExits(const Map& m) {
        std::vector<Exit> exits;
        for (int edge : {0, m.columns - 1}) {
            for (int r = 1; r < m.rows; ++r) {
                const bool floor = m.asiba(edge, r) == 1 || m.asiba(edge, r) == 2;
                const int y = r * 32 - 50;
                if (floor && m.asiba(edge, r - 1) == 0 && y >= 0 && m.moveEvent(edge, y / 32) > 0) {
                    exits.push_back({edge == 0 ? -1 : m.pixelWidth + 1, y, false});
                }
            }
        }
        for (int c = 1; c < m.columns - 1; ++c) {
            for (int r = 1; r < m.rows - 1; ++r) {
                if (m.moveEvent(c, r) > 0) {
                    exits.push_back({c * 32 + 16, r * 32 + 16, true});
                }
            }
        }
        return exits;
    }
    void checkArrival(StageData& stage, Map& from, const Exit& exit) {
        const auto where = [&] {
            return "map " + std::to_string(from.id) + (exit.door ? " door at " : " edge at ") +
                   std::to_string(exit.x) + "," + std::to_string(exit.y);
        };
        if (exit.door) {
            EXPECT_TRUE(standsOnFloor(from, exit.x, exit.y)) << where() << ": no floor";
        }
        stage.currentMap = &from;
        const int checkpoint = stage.currentMapId;
        ASSERT_TRUE(stage.checkHitMoveEvent(exit.x, exit.y, exit.door)) << where();
        stage.currentMapId = checkpoint;
        shift::Shifter& s = *stage.shifter;
        Map* to = nullptr;
        if (auto* wipe = dynamic_cast<shift::EffectMapShifter*>(&s)) {
            to = wipe->to;
        } else {
            to = dynamic_cast<shift::MapShifter*>(&s)->to;
        }
        const int x = s.entryX, y = s.entryY;
        entered.insert(to);
        EXPECT_TRUE(x >= 0 && x < to->pixelWidth && y >= 0 && y < to->pixelHeight) << where();
        EXPECT_TRUE(standsOnFloor(*to, x, y))
            << where() << " lands in map " << to->id << " at " << x << "," << y << " off a floor";
        // The event under her leads back: the door she came to, or the edge.
        const int c = exit.door ? x / 32 : x < 32 ? 0 : to->columns - 1;
        EXPECT_EQ(to->moveEvent(c, y / 32), from.id)
            << where() << " lands in map " << to->id << " at " << x << "," << y;
        if (exit.door) {
            EXPECT_TRUE(c > 0 && c < to->columns - 1) << where() << " lands at an edge";
        }
        // The camera (as it follows her) shows her whole body.
        const int top = std::clamp(y - 300, 0, std::max(0, to->pixelHeight - 600));
        EXPECT_TRUE(y - 19 >= top && y + 49 <= top + 600) << where();
        stage.shifter.reset();
        host.layer.clearEffect();
        to->showBackground = true;
    }
    std::set<const Map*> entered;
    static const Map* find(const StageData& stage, int id) {
        for (const auto& m : stage.maps) {
            if (m->id == id)
                return m.get();
        }
        return nullptr;
    }

    int previous = 0;
    testsupport::TempDir dir;
    platform::gfx::FaultInjectingDevice device;
    FakeStageHost host;
};

TEST_F(StageContent, BothStagesLoadAndConnect) {
    auto stage1 = load<TokoyoStage1>(u"data/tokoyo_stage1.dat", 32);
    auto stage2 = load<TokoyoStage2>(u"data/tokoyo_stage2.dat", 416);
    EXPECT_TRUE(testsupport::boxes().records().empty());
    for (StageData* s :
         {static_cast<StageData*>(stage1.get()), static_cast<StageData*>(stage2.get())}) {
        ASSERT_GE(s->maps.size(), 2u);
        EXPECT_EQ(s->maps[0]->id, 1);
        // The start stands on solid ground.
        const Map& first = *s->maps[0];
        EXPECT_EQ(first.asiba(s->entryX / 32, (s->entryY + 50) / 32), 2);
        EXPECT_EQ(first.asiba(s->entryX / 32, (s->entryY + 50) / 32 - 1), 0);
    }
    std::set<std::string> kinds;
    walkExits(*stage1, kinds);
    walkExits(*stage2, kinds);
    EXPECT_EQ(kinds, (std::set<std::string>{"door", "slide", "wipe"}));
    // Walking the exits moved no checkpoint.
    EXPECT_EQ(stage1->currentMapId, 1);
    EXPECT_EQ(stage2->currentMapId, 1);
}

TEST_F(StageContent, EnemiesScrollAndClearConditions) {
    auto stage1 = load<TokoyoStage1>(u"data/tokoyo_stage1.dat", 32);
    auto stage2 = load<TokoyoStage2>(u"data/tokoyo_stage2.dat", 416);
    std::set<int> all = enemyKinds(*stage1);
    const std::set<int> two = enemyKinds(*stage2);
    all.insert(two.begin(), two.end());
    EXPECT_EQ(all, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    // Stage 1 is cleared by the scroll its mud man drops.
    EXPECT_EQ(enemyKinds(*stage1).count(6), 1u);
    EXPECT_EQ(enemyKinds(*stage2).count(7), 1u);
    // Stage 2 is cleared by a kill in its last map 20.
    ASSERT_NE(find(*stage2, 20), nullptr);
    EXPECT_EQ(stage2->maps.back()->id, 20);
    EXPECT_FALSE(enemyCells(*find(*stage2, 20)).empty());
    // Both stages' scrolls wait at block (42, 8) of map 6, over a one-way
    // floor.
    for (StageData* s :
         {static_cast<StageData*>(stage1.get()), static_cast<StageData*>(stage2.get())}) {
        const Map* six = find(*s, 6);
        ASSERT_NE(six, nullptr);
        EXPECT_GE(six->columns, 43);
        EXPECT_EQ(six->asiba(42, 9), 1);
        EXPECT_EQ(six->asiba(42, 8), 0);
    }
}

// Stage 1's first map holds no mud man and only small enemies; the mud men
// are out of sight of every start and restart position; the spirits of the
// small enemies before each mud man fill the flower gauge (1000).
TEST_F(StageContent, SmallEnemiesFirstAndMudMenAwayFromEveryRestart) {
    auto stage1 = load<TokoyoStage1>(u"data/tokoyo_stage1.dat", 32);
    auto stage2 = load<TokoyoStage2>(u"data/tokoyo_stage2.dat", 416);
    for (const auto& [c, r, kind] : enemyCells(*stage1->maps[0])) {
        EXPECT_TRUE(kind == 1 || kind == 3) << "stage 1 opens with slimes and snakes";
    }
    // Start and checkpoints: (map, x, y) as each stage sets them.
    struct Pair {
        int from, to;
    };
    const auto restarts = [](StageData& s, std::vector<Pair> pairs) {
        std::vector<std::tuple<int, int, int>> at{{s.currentMapId, s.entryX, s.entryY}};
        for (const Pair& p : pairs) {
            s.onMapChange(p.from, p.to);
            at.emplace_back(s.currentMapId, s.entryX, s.entryY);
        }
        return at;
    };
    const auto spirits = [](int kind) {
        constexpr int kValue[] = {0, 20, 30, 40, 50, 40, 0, 210};
        return kValue[kind];
    };
    const std::pair<StageData*, std::vector<Pair>> stages[] = {
        {stage1.get(), {{2, 3}, {4, 6}, {8, 9}, {10, 11}}},
        {stage2.get(), {{1, 13}, {13, 14}, {14, 6}, {18, 19}}},
    };
    for (const auto& [stage, pairs] : stages) {
        for (const auto& [id, x, y] : restarts(*stage, pairs)) {
            const Map* m = find(*stage, id);
            ASSERT_NE(m, nullptr) << id;
            EXPECT_TRUE(standsOnFloor(*m, x, y)) << "restart in map " << id << " at " << x;
            for (const auto& [c, r, kind] : enemyCells(*m)) {
                if (kind >= 6) {
                    // The mud man stands with its centre 64 above its floor.
                    const int mx = c * 32 + 16;
                    const int my = floorBelow(*m, c, r) - 64;
                    EXPECT_FALSE(std::abs(x - mx) <= 576 && std::abs(y - my) <= 300)
                        << "a mud man sees the restart in map " << id;
                }
            }
        }
        // Spirits on the way to the mud man: every map listed before it.
        int value = 0;
        for (const auto& m : stage->maps) {
            bool mudMan = false;
            for (const auto& [c, r, kind] : enemyCells(*m)) {
                mudMan = mudMan || kind >= 6;
                value += kind >= 6 ? 0 : spirits(kind);
            }
            if (mudMan) {
                break;
            }
        }
        EXPECT_GE(value, 1100) << "spirits before the mud man";
    }
}

// Every edge exit taken standing on a floor at the edge, and every door,
// puts Kaya on a floor of the map she enters, inside the view, at the event
// cell of that map that leads back.
TEST_F(StageContent, EveryExitAndDoorLandsOnAFloorAtItsPartner) {
    auto stage1 = load<TokoyoStage1>(u"data/tokoyo_stage1.dat", 32);
    auto stage2 = load<TokoyoStage2>(u"data/tokoyo_stage2.dat", 416);
    for (StageData* s :
         {static_cast<StageData*>(stage1.get()), static_cast<StageData*>(stage2.get())}) {
        for (auto& from : s->maps) {
            for (const Exit& exit : standingExits(*from)) {
                checkArrival(*s, *from, exit);
            }
        }
    }
    // Every map is entered by some exit.
    for (StageData* s :
         {static_cast<StageData*>(stage1.get()), static_cast<StageData*>(stage2.get())}) {
        for (const auto& m : s->maps) {
            EXPECT_EQ(entered.count(m.get()), 1u) << "map " << m->id << " is never entered";
        }
    }
}

TEST_F(StageContent, ChipAtlasDrawsTheFootingShapes) {
    llib::dxt::material::Texture atlas;
    ASSERT_TRUE(atlas.readAutoSeeThrough(&device, stagegen::kChipAtlas, 32, 32, 64));
    EXPECT_EQ(atlas.width, 256);
    EXPECT_EQ(atlas.frameCount, 64);
    Map shapes(800, 600);
    shapes.blockWidth = 32;
    shapes.blockHeight = 32;
    const auto alpha = [&](int frame, int dx, int dy) {
        return atlas.texture->pixel(frame % 8 * 32 + dx, frame / 8 * 32 + dy) >> 24;
    };
    for (int v = 3; v <= 8; ++v) {
        for (int dx : {0, 15, 31}) {
            const int top = shapes.getUpValue(v, dx);
            EXPECT_NE(alpha(v, dx, top), 0u) << v << " " << dx;
            if (top > 0) {
                EXPECT_EQ(alpha(v, dx, top - 1), 0u) << v << " " << dx;
            }
        }
    }
    for (int v = 9; v <= 14; ++v) {
        const int under = shapes.getCeilingValue(v, 16);
        EXPECT_NE(alpha(v, 16, under - 1), 0u) << v;
        if (under < 32) {
            EXPECT_EQ(alpha(v, 16, under), 0u) << v;
        }
    }
    // The exit arrows: widest in the middle row, a point toward their side.
    const auto width = [&](int frame, int dy) {
        int lit = 0;
        for (int dx = 0; dx < 32; ++dx) {
            lit += alpha(frame, dx, dy) != 0 ? 1 : 0;
        }
        return lit;
    };
    for (int frame : {stagegen::kArrowRight, stagegen::kArrowLeft}) {
        EXPECT_GT(width(frame, 15), width(frame, 5)) << frame;
        EXPECT_EQ(width(frame, 15), width(frame, 16)) << frame;
    }
    const auto tip = [&](int frame) {
        for (int dx = 0; dx < 32; ++dx) {
            if (alpha(frame, dx, 4) != 0) {
                return dx;
            }
        }
        return -1;
    };
    EXPECT_LT(tip(stagegen::kArrowRight), 16) << "the right arrow's flat side is on the left";
    EXPECT_GE(tip(stagegen::kArrowLeft), 16) << "the left arrow's flat side is on the right";
}

} // namespace
} // namespace suiryo::action::stage
