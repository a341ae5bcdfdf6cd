/*
 * Steps particles update by update and compares fading, shrinking, motion and spin with
 * independently computed values. setFadeOut derives the update at which fading starts from the
 * life in exist_frame, so a changed life has to be set before that call. update answers true once
 * the particle has finished.
 */
#include "framework/component/Particle.h"

#include "foundation/excp/Exception.h"

#include <gtest/gtest.h>

namespace llib::dxt::cmp {
namespace {

TEST(Particle, FadesOverTheLastTwentyOneUpdatesAndFinishesOnThe31st) {
    Particle p(2.0f);
    p.setFadeOut(0.05f);
    for (int update = 1; update <= 30; ++update) {
        EXPECT_FALSE(p.update()) << update;
        // Alpha stays 255 through update 10, then loses 10 per update: 245 at 11, 55 at 30 and 45
        // at the finishing one.
        EXPECT_EQ(p.alpha, update <= 10 ? 255 : 255 - 10 * (update - 10)) << update;
    }
    EXPECT_TRUE(p.update());
    EXPECT_TRUE(p.finished);
    EXPECT_EQ(p.alpha, 45);
    // 21 decrements of 0.05, each a float subtraction.
    float scale = 2.0f;
    // Repeats the subtraction instead of using 21 * 0.05f, because the rounding of the single
    // steps may add up to a different last bit.
    for (int i = 0; i < 21; ++i) {
        scale -= 0.05f;
    }
    EXPECT_EQ(p.scale, scale);

    Particle small(1.0f); // the scale stops at 0
    small.setFadeOut(0.05f);
    // The body is empty because the condition does the updating. Unclamped, 1.0 less 21 steps of
    // 0.05 would end near -0.05.
    while (!small.update()) {
    }
    EXPECT_EQ(small.scale, 0.0f);
}

TEST(Particle, MotionFollowsTheClosedForm) {
    Particle p(1.0f);
    p.setMotion(100, 50, 2.5, -1.0, 0.5, 0.25);
    p.spin = 7;
    for (int n = 1; n <= 12; ++n) {
        (void)p.update();
        // For n = 2 this is 100 + 5 + 0.5 * 5 / 2 = 106.25, cut to 106. Truncating the position
        // during the steps instead of at the end would drift away from it.
        EXPECT_EQ(p.x, static_cast<std::int32_t>(100 + n * 2.5 + 0.5 * (n * n + 1) / 2)) << n;
        EXPECT_EQ(p.y, static_cast<std::int32_t>(50 - n * 1.0 + 0.25 * (n * n + 1) / 2)) << n;
        EXPECT_EQ(p.angle, 7 * n);
    }
}

TEST(Particle, FadeOutErrors) {
    struct Case {
        std::int32_t life;
        float decrement;
        const char16_t* message;
        std::int32_t alphaStart;
    } cases[] = {
        {10, 0.05f,
         u"α値減少残り時間が不正です。存在時間以下にしてください。：alpha_rest_frame < exist_frame",
         -1},
        {30, 1.5f, u"スケーリング値に不正なパラメータが指定されました。：decre_scale > 1.0f", 10},
        {30, -0.5f, u"スケーリング値に不正なパラメータが指定されました。：decre_scale < 0.0f", 10},
    };
    for (const Case& c : cases) {
        Particle p(1.0f);
        p.exist_frame = c.life;
        try {
            p.setFadeOut(c.decrement);
            ADD_FAILURE() << c.life;
        } catch (const excp::IllegalArgumentException& e) {
            EXPECT_EQ(e.getMessage(), std::u16string(c.message));
        }
        // The start is life less 20: 30 gives 10. A life of 10 is refused before a start is
        // stored, leaving -1, while a bad decrement is refused after it.
        EXPECT_EQ(p.alphaFadeStart, c.alphaStart);
        EXPECT_EQ(p.decre_scale, c.decrement);
    }
    Particle p(1.0f);
    p.exist_frame = 20;
    p.setFadeOut(0.0f);
    // A life of exactly 20 is the shortest accepted, and fading starts at 0.
    EXPECT_EQ(p.alphaFadeStart, 0);
}

} // namespace
} // namespace llib::dxt::cmp
