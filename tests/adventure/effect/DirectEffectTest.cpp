/*
 * Checks the effects that act on a single picture: a blend that changes the texture's alpha and a
 * shake that shifts where it is drawn. The texture must be set before stepping a blend or drawing
 * a shake, and the tests count updates until true comes back.
 */
#include "adventure/effect/DirectEffect.h"

#include "tests/adventure/support/AdvTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

using namespace lae::adv;
using namespace lae::adv::effect;

TEST(DirectEffectTest, AlphaBlendAtSpeed13TakesTwentyOneUpdates) {
    auto picture = port::colorTexture(advtest::device(), 4, 4, 0xFFFFFFFF);
    // 19 steps of 13 reach 247, the 20th is clamped to 255, and the 21st finds nothing left to do
    // and returns true.
    DirectAlphaBlend blend(true, 13);
    blend.texture = picture.get();
    int updates = 1;
    while (!blend.update(false)) {
        ++updates;
    }
    EXPECT_EQ(updates, 21);
    EXPECT_EQ(picture->alpha, 255);
    EXPECT_FALSE(blend.done);

    DirectAlphaBlend out(false, 100);
    out.texture = picture.get();
    EXPECT_FALSE(out.update(false));
    EXPECT_EQ(picture->alpha, 155);
    EXPECT_TRUE(out.update(true)) << "skip finishes a blend";
    EXPECT_EQ(picture->alpha, 0);
}

TEST(DirectEffectTest, ShakeOffsetSequenceAndRounds) {
    auto picture = port::colorTexture(advtest::device(), 4, 4, 0xFFFFFFFF);
    ShakeDirectEffect shake(3, 2);
    shake.texture = picture.get();
    std::vector<std::pair<int, int>> places;
    int finishedAt = 0;
    for (int n = 1; n <= 16; ++n) {
        // Drawing comes before update(), so the first place is the offset of a fresh shake.
        // Passing true as the skip shows that a shake ignores it.
        advtest::Graphics graphics;
        shake.queueDraw(graphics, 100, 200);
        const auto records = port::queued(graphics);
        ASSERT_EQ(records.size(), 1u);
        places.emplace_back(records[0].x, records[0].y);
        if (shake.update(true) && finishedAt == 0) {
            finishedAt = n;
        }
    }
    EXPECT_EQ(finishedAt, 16) << "two rounds of eight, never hurried";
    const std::vector<std::pair<int, int>> round = {{100, 203}, {97, 197},  {103, 200}, {97, 203},
                                                    {100, 197}, {103, 203}, {97, 200},  {103, 197}};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(places[static_cast<std::size_t>(i)], round[static_cast<std::size_t>(i % 8)]);
    }

    ShakeDirectEffect once(1, 0);
    EXPECT_TRUE(once.update(false));
    ShakeDirectEffect endless(1, -1);
    // An endless shake counts as done from construction, and its update() returns true, so nothing
    // waits for it.
    EXPECT_TRUE(endless.done);
    EXPECT_TRUE(endless.update(false));
}
