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
    // Whether the mud man waiting at block (c, r) sees Kaya at (x, y): it
    // stands with its centre 64 above its floor and looks 576 px either way
    // and 300 up and down.
    static bool mudManSees(const Map& m, int c, int r, int x, int y) {
        const int mx = c * 32 + 16;
        const int my = floorBelow(m, c, r) - 64;
        return std::abs(x - mx) <= 576 && std::abs(y - my) <= 300;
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
        // A wipe uncovers her standing still, so it shows all of her with a
        // margin (a slide carries her over the border walking, at the edge).
        // The wipes the stage makes for its own pairs of maps are its rule.
        const bool forced = stage.createShifter(&from, to, stage.screenSize) != nullptr;
        if (dynamic_cast<shift::EffectMapShifter*>(&s) != nullptr && !forced) {
            const int left = std::clamp(x - 400, 0, std::max(0, to->pixelWidth - 800));
            EXPECT_TRUE(x - 14 >= left + kViewMargin && x + 14 <= left + 800 - kViewMargin &&
                        y - 19 >= top + kViewMargin && y + 49 <= top + 600 - kViewMargin)
                << where() << " uncovers Kaya at " << x << "," << y << " in map " << to->id
                << " with the view at " << left << "," << top;
        }
        stage.shifter.reset();
        host.layer.clearEffect();
        to->showBackground = true;
    }
    static constexpr int kViewMargin = 16;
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
// are out of sight of every start and restart position.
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
                    EXPECT_FALSE(mudManSees(*m, c, r, x, y))
                        << "a mud man sees the restart in map " << id;
                }
            }
        }
    }
}

// How far each small enemy kind gets at a player standing still: its walking
// speed (px a frame), how close the player must be for it to attack (its
// attack box's half width from its centre, the centipede's box sits 18 px
// forward), and how far it strays from its block on its own (a bee patrols
// 100 px either way and never comes nearer).
struct Reach {
    int speed, attack, roam;
};
Reach reachOf(int kind) {
    switch (kind) {
    case 1:
        return {1, 70, 0}; // slime
    case 2:
        return {0, 200, 100}; // killer bee
    case 3:
        return {1, 150, 0}; // snake
    case 4:
        return {1, 88, 0}; // centipede
    case 5:
        return {2, 150, 0}; // red snake
    default:
        return {0, 0, 0}; // the mud men: their sight is tested apart
    }
}
int spiritOf(int kind) {
    constexpr int kValue[] = {0, 20, 30, 40, 50, 40, 0, 0};
    return kind >= 0 && kind < 8 ? kValue[kind] : 0;
}
// The mission and start pictures over a (re)started stage: the first fades
// in at 8 a frame (32 frames) and holds 30, the second fades in (32) and
// holds 90, then both fade out at 5 a frame (51).
constexpr int kBannerFrames = 32 + 30 + 32 + 90 + 51;
// No enemy this near a start or restart on its level, whatever its speed.
constexpr int kRestartClearance = 400;
// No enemy this near an edge exit or a door: a knock-back or a leap near one
// must not carry Kaya over.
constexpr int kBorderClearance = 384;
// Floors this far apart (half a screen) are other levels: no ground enemy
// climbs, and no attack box reaches across.
constexpr int kOtherLevel = 300;
constexpr int kFullGauge = 1000;

// An enemy as it waits: its block's centre, and the top of the floor it
// stands on (a bee: its own height).
struct Waiting {
    int c, r, kind, x, floorY;
};

std::vector<Waiting> waitingIn(const Map& m) {
    std::vector<Waiting> out;
    for (int c = 0; c < m.columns; ++c) {
        for (int r = 0; r < m.rows; ++r) {
            const int kind = m.enemyAt(c, r);
            if (kind <= 0) {
                continue;
            }
            int f = r;
            while (kind != 2 && f < m.rows && m.asiba(c, f) != 1 && m.asiba(c, f) != 2) {
                ++f;
            }
            out.push_back({c, r, kind, c * 32 + 16, kind == 2 ? r * 32 + 16 : f * 32});
        }
    }
    return out;
}

// The start and the checkpoints of a stage, as (map, x, y).
std::vector<std::tuple<int, int, int>> restartsOf(StageData& s,
                                                  const std::vector<std::pair<int, int>>& pairs) {
    std::vector<std::tuple<int, int, int>> at{{s.currentMapId, s.entryX, s.entryY}};
    for (const auto& [from, to] : pairs) {
        s.onMapChange(from, to);
        at.emplace_back(s.currentMapId, s.entryX, s.entryY);
    }
    return at;
}

const std::vector<std::pair<int, int>> kCheckpointPairs[2] = {
    {{2, 3}, {4, 6}, {8, 9}, {10, 11}},
    {{1, 13}, {13, 14}, {14, 6}, {18, 19}},
};
// Each stage's way from its start to its mud man's map (the last entry).
const std::vector<int> kMainRoute[2] = {
    {1, 2, 3, 4, 6, 8, 9, 10, 11},
    {1, 13, 14, 6, 16, 17, 18, 19},
};

// Nothing that waits near a start or restart reaches it while the mission
// pictures still cover the screen, and nothing waits within 400 px of it on
// its level at all.
TEST_F(StageContent, RestartsAreClearOfEveryEnemy) {
    auto stage1 = load<TokoyoStage1>(u"data/tokoyo_stage1.dat", 32);
    auto stage2 = load<TokoyoStage2>(u"data/tokoyo_stage2.dat", 416);
    StageData* stages[] = {stage1.get(), stage2.get()};
    for (int i = 0; i < 2; ++i) {
        for (const auto& [id, x, y] : restartsOf(*stages[i], kCheckpointPairs[i])) {
            const Map* m = find(*stages[i], id);
            ASSERT_NE(m, nullptr);
            for (const Waiting& e : waitingIn(*m)) {
                const Reach reach = reachOf(e.kind);
                const int level =
                    e.kind == 2 ? std::abs(e.floorY - y) : std::abs(e.floorY - (y + 50));
                if (reach.attack == 0 || level >= kOtherLevel) {
                    continue;
                }
                const int needed =
                    std::max(kRestartClearance, reach.speed * kBannerFrames + reach.attack);
                EXPECT_GT(std::abs(e.x - x) - reach.roam, needed)
                    << "stage " << i + 1 << " map " << id << ": kind " << e.kind << " at block "
                    << e.c << "," << e.r << " is " << std::abs(e.x - x)
                    << " px from the restart at " << x << "," << y;
            }
        }
    }
}

// A (re)started stage wakes no enemy at all: the manager wakes an enemy once
// its body comes within 100 px of the view, and none is that near the view
// the camera takes at a start or restart. Every enemy then wakes only as Kaya
// walks towards it, after the mission pictures have gone, instead of coming
// at her unseen while they cover the screen.
// The way through each stage, map by map, the side room there and back.
const std::vector<std::pair<int, int>> kForwardMoves[2] = {
    {{1, 2}, {2, 3}, {3, 4}, {4, 6}, {6, 7}, {7, 6}, {6, 8}, {8, 9}, {9, 10}, {10, 11},
     {11, 12}},
    {{1, 13}, {13, 14}, {14, 6}, {6, 16}, {16, 17}, {17, 18}, {18, 19}, {19, 20}},
};

// Not at a start or restart, nor where Kaya comes into a map on her way:
// an enemy awake there would reach her at the edge or the door she came
// by, where its hits cannot knock her clear and she cannot step back.
TEST_F(StageContent, NoEnemyWakesAtAStartRestartOrArrival) {
    // Wider than any small enemy's body and its offset from its block.
    constexpr int kBody = 128;
    constexpr int kWake = 100;
    auto stage1 = load<TokoyoStage1>(u"data/tokoyo_stage1.dat", 32);
    auto stage2 = load<TokoyoStage2>(u"data/tokoyo_stage2.dat", 416);
    StageData* stages[] = {stage1.get(), stage2.get()};
    // Where Kaya comes into map `to` from map `from`: at the event that
    // leads back, on the floor under it; (to, x, y).
    const auto arrivalIn = [](const StageData& stage, int from, int to) {
        const Map* m = find(stage, to);
        int c = 0, r = 0;
        if (m != nullptr) {
            m->findEventCell(from, c, r);
        }
        if (m == nullptr || m->moveEvent(c, r) != from) {
            ADD_FAILURE() << "map " << to << " has no way back to map " << from;
            return std::tuple<int, int, int>{to, 0, 0};
        }
        const int x = c == 0 ? 16 : c == m->columns - 1 ? m->pixelWidth - 16 : c * 32 + 16;
        return std::tuple<int, int, int>{to, x, floorBelow(*m, c, r) - 50};
    };
    for (int i = 0; i < 2; ++i) {
        auto places = restartsOf(*stages[i], kCheckpointPairs[i]);
        const std::size_t restarts = places.size();
        for (const auto& [from, to] : kForwardMoves[i]) {
            places.push_back(arrivalIn(*stages[i], from, to));
        }
        for (std::size_t k = 0; k < places.size(); ++k) {
            const auto& [id, x, y] = places[k];
            const Map* m = find(*stages[i], id);
            ASSERT_NE(m, nullptr);
            // The camera centred on her.
            const int left = std::clamp(x - 400, 0, std::max(0, m->pixelWidth - 800));
            const int top = std::clamp(y - 300, 0, std::max(0, m->pixelHeight - 600));
            for (const auto& [c, r, kind] : enemyCells(*m)) {
                // A mud man's arena shows it from the way in, but beyond its
                // sight: seen there, it would sink and rise under Kaya
                // before she had taken a step.
                if (k >= restarts && kind >= 6) {
                    EXPECT_FALSE(mudManSees(*m, c, r, x, y))
                        << "stage " << i + 1 << ": a mud man sees the way into map " << id;
                    continue;
                }
                const int ex = c * 32 + 16;
                const int ey = r * 32 + 16;
                const bool awake = ex + kBody >= left - kWake && ex - kBody <= left + 800 + kWake &&
                                   ey + kBody >= top - kWake && ey - kBody <= top + 600 + kWake;
                EXPECT_FALSE(awake) << "stage " << i + 1 << " map " << id << ": kind " << kind
                                    << " at block " << c << "," << r << " is awake at "
                                    << x << "," << y << " (view at " << left << "," << top << ")";
            }
        }
    }
}

// No enemy waits near an edge exit (any height: the exits span the map) or
// near a door on its level.
TEST_F(StageContent, EnemiesWaitAwayFromEdgeExitsAndDoors) {
    auto stage1 = load<TokoyoStage1>(u"data/tokoyo_stage1.dat", 32);
    auto stage2 = load<TokoyoStage2>(u"data/tokoyo_stage2.dat", 416);
    for (StageData* s :
         {static_cast<StageData*>(stage1.get()), static_cast<StageData*>(stage2.get())}) {
        for (const auto& m : s->maps) {
            bool left = false, right = false;
            std::vector<std::pair<int, int>> doors;
            for (int r = 0; r < m->rows; ++r) {
                left = left || m->moveEvent(0, r) > 0;
                right = right || m->moveEvent(m->columns - 1, r) > 0;
                for (int c = 1; c < m->columns - 1; ++c) {
                    if (r > 0 && r < m->rows - 1 && m->moveEvent(c, r) > 0) {
                        doors.emplace_back(c * 32 + 16, r * 32 + 16);
                    }
                }
            }
            for (const Waiting& e : waitingIn(*m)) {
                const int roam = reachOf(e.kind).roam;
                const auto where = [&] {
                    return "map " + std::to_string(m->id) + ": kind " + std::to_string(e.kind) +
                           " at block " + std::to_string(e.c) + "," + std::to_string(e.r);
                };
                if (left) {
                    EXPECT_GE(e.x - roam, kBorderClearance) << where() << " near the left exit";
                }
                if (right) {
                    EXPECT_GE(m->pixelWidth - e.x - roam, kBorderClearance)
                        << where() << " near the right exit";
                }
                for (const auto& [dx, dy] : doors) {
                    const int level =
                        e.kind == 2 ? std::abs(e.floorY - dy) : std::abs(e.floorY - (dy + 48));
                    if (level < kOtherLevel) {
                        EXPECT_GE(std::abs(e.x - dx) - roam, kBorderClearance)
                            << where() << " near the door at " << dx;
                    }
                }
            }
        }
    }
}

// Slimes (which hop over Kaya) and centipedes (whose slash series holds her
// in her hurt pose) wait on open flat floors: the same floor six blocks
// either way of a slime, eight of a centipede, with nothing in the five rows
// above it to hem her in or stop her jump. A map holds one centipede at most,
// a stage's way to its mud man two.
TEST_F(StageContent, SlimesAndCentipedesHaveOpenFloors) {
    auto stage1 = load<TokoyoStage1>(u"data/tokoyo_stage1.dat", 32);
    auto stage2 = load<TokoyoStage2>(u"data/tokoyo_stage2.dat", 416);
    StageData* stages[] = {stage1.get(), stage2.get()};
    for (int i = 0; i < 2; ++i) {
        int onRoute = 0;
        for (const auto& m : stages[i]->maps) {
            int centipedes = 0;
            for (const Waiting& e : waitingIn(*m)) {
                if (e.kind != 1 && e.kind != 4) {
                    continue;
                }
                centipedes += e.kind == 4 ? 1 : 0;
                const int f = e.floorY / 32;
                const int span = e.kind == 1 ? 6 : 8;
                bool open = f < m->rows;
                for (int c = e.c - span; open && c <= e.c + span; ++c) {
                    open = c >= 0 && c < m->columns && m->asiba(c, f) >= 1 && m->asiba(c, f) <= 2;
                    for (int r = f - 5; open && r < f; ++r) {
                        open = r < 0 || m->asiba(c, r) == 0;
                    }
                }
                EXPECT_TRUE(open) << "stage " << i + 1 << " map " << m->id << ": kind " << e.kind
                                  << " at block " << e.c << "," << e.r << " is hemmed in";
            }
            EXPECT_LE(centipedes, 1) << "stage " << i + 1 << " map " << m->id;
            const auto& route = kMainRoute[i];
            if (std::find(route.begin(), route.end() - 1, m->id) != route.end() - 1) {
                onRoute += centipedes;
            }
        }
        EXPECT_LE(onRoute, 2) << "centipedes on stage " << i + 1 << "'s way to its mud man";
    }
}

// Small enemies within thirteen blocks of each other on one level wake
// together and make one group: a group holds two enemies at most and one
// snake (either colour) at most, so Kaya is never beset from both sides by
// enemies that slide under her.
TEST_F(StageContent, SmallEnemiesWaitInGroupsOfTwoWithOneSnakeAtMost) {
    constexpr int kGroupReach = 13 * 32;
    auto stage1 = load<TokoyoStage1>(u"data/tokoyo_stage1.dat", 32);
    auto stage2 = load<TokoyoStage2>(u"data/tokoyo_stage2.dat", 416);
    StageData* stages[] = {stage1.get(), stage2.get()};
    for (int i = 0; i < 2; ++i) {
        for (const auto& m : stages[i]->maps) {
            std::vector<Waiting> small;
            for (const Waiting& e : waitingIn(*m)) {
                if (e.kind >= 1 && e.kind <= 5) {
                    small.push_back(e);
                }
            }
            // Grown from each enemy over its neighbours' neighbours.
            std::vector<int> group(small.size(), -1);
            for (std::size_t seed = 0; seed < small.size(); ++seed) {
                if (group[seed] >= 0) {
                    continue;
                }
                group[seed] = static_cast<int>(seed);
                std::vector<std::size_t> open{seed};
                int members = 0, snakes = 0;
                std::string names;
                while (!open.empty()) {
                    const Waiting& e = small[open.back()];
                    open.pop_back();
                    ++members;
                    snakes += e.kind == 3 || e.kind == 5 ? 1 : 0;
                    names += " " + std::to_string(e.kind) + "@" + std::to_string(e.c);
                    for (std::size_t k = 0; k < small.size(); ++k) {
                        if (group[k] < 0 && std::abs(small[k].x - e.x) <= kGroupReach &&
                            std::abs(small[k].floorY - e.floorY) < kOtherLevel) {
                            group[k] = static_cast<int>(seed);
                            open.push_back(k);
                        }
                    }
                }
                EXPECT_LE(members, 2) << "stage " << i + 1 << " map " << m->id << ":" << names;
                EXPECT_LE(snakes, 1) << "stage " << i + 1 << " map " << m->id << ":" << names;
            }
        }
    }
}

// The spirits of the enemies waiting between where Kaya comes into each map
// of the way to the mud man and where she leaves it (in stage 2 with its
// mud man's own) fill the flower gauge with a fifth to spare, for the
// spirits a player lets rise out of reach.
TEST_F(StageContent, SpiritsOnTheWayFillTheGaugeWithSomeToSpare) {
    auto stage1 = load<TokoyoStage1>(u"data/tokoyo_stage1.dat", 32);
    auto stage2 = load<TokoyoStage2>(u"data/tokoyo_stage2.dat", 416);
    StageData* stages[] = {stage1.get(), stage2.get()};
    for (int i = 0; i < 2; ++i) {
        const auto& route = kMainRoute[i];
        int value = 0;
        for (std::size_t k = 0; k + 1 < route.size(); ++k) {
            const Map* m = find(*stages[i], route[k]);
            ASSERT_NE(m, nullptr);
            int c = 0, r = 0;
            int in = stages[i]->entryX;
            if (k > 0) {
                m->findEventCell(route[k - 1], c, r);
                in = c * 32 + 16;
            }
            m->findEventCell(route[k + 1], c, r);
            ASSERT_EQ(m->moveEvent(c, r), route[k + 1]) << "map " << m->id;
            const int out = c * 32 + 16;
            for (const Waiting& e : waitingIn(*m)) {
                if (e.x >= std::min(in, out) && e.x <= std::max(in, out)) {
                    value += spiritOf(e.kind);
                }
            }
        }
        // Stage 2's mud man releases five more (30, 40, 40, 50 and 50) as it
        // falls, before the last map.
        if (i == 1) {
            value += 30 + 40 + 40 + 50 + 50;
        }
        EXPECT_GE(value, kFullGauge * 6 / 5) << "spirits on stage " << i + 1 << "'s way";
    }
}

// A stage's scroll shows on the screen as Kaya comes through a door into its
// map, so a player who arrives there sees where it waits.
TEST_F(StageContent, ScrollsShowFromTheDoorsIntoTheirMaps) {
    auto stage1 = load<TokoyoStage1>(u"data/tokoyo_stage1.dat", 32);
    auto stage2 = load<TokoyoStage2>(u"data/tokoyo_stage2.dat", 416);
    for (TokoyoStageBase* s : {static_cast<TokoyoStageBase*>(stage1.get()),
                               static_cast<TokoyoStageBase*>(stage2.get())}) {
        ASSERT_FALSE(s->placements.empty());
        for (const ItemPlacement& p : s->placements) {
            Map* m = const_cast<Map*>(find(*s, p.mapId));
            ASSERT_NE(m, nullptr);
            const int sx = p.column * 32 + 16, sy = p.row * 32 + 16;
            int doors = 0;
            for (auto& from : s->maps) {
                for (const Exit& exit : standingExits(*from)) {
                    if (!exit.door || from->moveEvent(exit.x / 32, exit.y / 32) != m->id) {
                        continue;
                    }
                    ++doors;
                    s->currentMap = from.get();
                    const int checkpoint = s->currentMapId;
                    ASSERT_TRUE(s->checkHitMoveEvent(exit.x, exit.y, true));
                    s->currentMapId = checkpoint;
                    const int x = s->shifter->entryX, y = s->shifter->entryY;
                    const int left = std::clamp(x - 400, 0, std::max(0, m->pixelWidth - 800));
                    const int top = std::clamp(y - 300, 0, std::max(0, m->pixelHeight - 600));
                    EXPECT_TRUE(sx - 11 >= left + 32 && sx + 11 <= left + 800 - 32 &&
                                sy - 10 >= top && sy + 10 <= top + 600)
                        << "the door from map " << from->id << " brings Kaya to " << x << "," << y
                        << " in map " << m->id << ", the view at " << left
                        << " does not show the scroll at " << sx << "," << sy;
                    s->shifter.reset();
                    host.layer.clearEffect();
                    m->showBackground = true;
                }
            }
            EXPECT_GT(doors, 0) << "no door into map " << p.mapId;
        }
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
