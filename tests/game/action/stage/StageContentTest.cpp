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

#include <set>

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
    // Stage 2 is cleared in map 20, which holds no enemy.
    const Map* twenty = find(*stage2, 20);
    ASSERT_NE(twenty, nullptr);
    for (int c = 0; c < twenty->columns; ++c)
        for (int r = 0; r < twenty->rows; ++r)
            EXPECT_EQ(twenty->enemyAt(c, r), 0);
    // Stage 1's scroll waits at block (42, 8) of map 6, over a one-way floor.
    const Map* six = find(*stage1, 6);
    ASSERT_NE(six, nullptr);
    EXPECT_GE(six->columns, 43);
    EXPECT_EQ(six->asiba(42, 9), 1);
    EXPECT_EQ(six->asiba(42, 8), 0);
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
