/*
 * Checks the geometry of hit boxes and the hit test between objects that builds on it. A box is an
 * offset with signed extents: it is mirrored for the facing, placed at the object's position as a
 * rectangle of edges, and compared with another rectangle. In the object tests the flags and kinds
 * can rule out a hit before any box matters.
 */
#include "game/action/obj/HitBox.h"

#include "tests/game/action/obj/ObjectWorld.h"

#include <gtest/gtest.h>

namespace objtest {
namespace {

using namespace suiryo::action::obj;

TEST(HitBox, FacingRightMirrorsXOnly) {
    // The values are dx, dy, left, right, top and bottom. Placed at x 100 the edges are 100 + 5 -
    // 3 = 102 and 100 + 5 + 9 = 114.
    const HitBox box{5, 7, -3, 9, -2, 4};
    EXPECT_EQ(box.mirrored(false), box);
    // Mirroring swaps left and right as well as negating them, so left stays the smaller edge.
    EXPECT_EQ(box.mirrored(true), (HitBox{-5, 7, -9, 3, -2, 4}));
    EXPECT_EQ(box.placedAt(100, 200), (BoxRect{102, 114, 205, 211}));
}

TEST(HitBox, OverlapIsStrictOnBothAxes) {
    struct Case {
        BoxRect other;
        bool overlaps;
    };
    const BoxRect a{0, 10, 0, 10};
    // Rectangles that only share an edge do not overlap.
    for (const Case c :
         {Case{{10, 20, 0, 10}, false}, Case{{-10, 0, 0, 10}, false}, Case{{0, 10, 10, 20}, false},
          Case{{9, 20, 9, 20}, true}, Case{{2, 3, 2, 3}, true}, Case{{-5, 1, -5, 1}, true}}) {
        EXPECT_EQ(a.overlaps(c.other), c.overlaps);
        EXPECT_EQ(c.other.overlaps(a), c.overlaps);
    }
}

class Plain final : public TestChara {
public:
    explicit Plain(std::int32_t kind) : TestChara(kind) { hitBoxes = {HitBox{0, 0, -5, 5, -5, 5}}; }
};

TEST(HitTest, InactiveAndRemovedObjectsMissExceptAnItemMeetingABlinkingPlayer) {
    Plain player(KIND_PLAYER);
    Plain attackArea(KIND_ENEMY_ATTACK);
    Plain item(KIND_ITEM);
    player.x = attackArea.x = item.x = 100;
    EXPECT_TRUE(player.hitTest(attackArea));
    attackArea.flags = BLINKING; // not active yet
    EXPECT_FALSE(player.hitTest(attackArea));
    EXPECT_FALSE(attackArea.hitTest(player));
    attackArea.flags = REMOVED;
    EXPECT_FALSE(attackArea.hitTest(player));
    player.flags = BLINKING;
    EXPECT_TRUE(item.hitTest(player));
    attackArea.flags = 0;
    EXPECT_FALSE(attackArea.hitTest(player));
    Plain empty(KIND_ENEMY);
    empty.hitBoxes.clear();
    EXPECT_FALSE(empty.hitTest(item));
    EXPECT_FALSE(item.hitTest(empty));
}

TEST(HitTest, EachBoxIsMirroredByItsOwnObjectsFacing) {
    Plain left(KIND_PLAYER);
    Plain right(KIND_ENEMY);
    left.hitBoxes = {HitBox{20, 0, -5, 5, -5, 5}};
    left.x = 100;
    right.x = 80;
    // Facing left the box sits at x 115..125: no touch with the other at 75..85.
    EXPECT_FALSE(left.hitTest(right));
    left.facingRight = true; // now at 75..85
    EXPECT_TRUE(left.hitTest(right));
}

} // namespace
} // namespace objtest
