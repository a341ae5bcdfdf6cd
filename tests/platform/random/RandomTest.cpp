/*
 * Pins the C run-time's random sequence and swaps both shared sources for scripted ones. A test
 * that installs a local object puts nullptr back before it ends, as the setting would otherwise
 * point at a dead object.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CrtRandom, DrawsTheOriginalRuntimeSequenceFromStartState1) {
    CrtRandom g;
    // The first draws of the original C run-time's unseeded rand().
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724};
    for (int e : expected) {
        EXPECT_EQ(g.next(), e);
    }
    g.seed(1);
    EXPECT_EQ(g.next(), 41);
}

TEST(CrtRandom, ScriptedValuesComeFirstAndTheSharedGeneratorIsInjectable) {
    ScriptedCrtRandom scripted;
    scripted.push(99);
    setCrtRandom(&scripted);
    EXPECT_EQ(crtRand(), 99);
    // The one scripted value is spent, so the draw falls through to the first value from state 1.
    EXPECT_EQ(crtRand(), 41);
    setCrtRandom(nullptr);
}

TEST(SecureRandom, ScriptedSourceFailsOnceUsedUp) {
    ScriptedSecureRandom scripted;
    scripted.push(7);
    setSecureRandom(&scripted);
    EXPECT_EQ(secureRandom(), 7u);
    EXPECT_EQ(secureRandom(), std::nullopt);
    setSecureRandom(nullptr);
    EXPECT_TRUE(secureRandom().has_value());
}

} // namespace
} // namespace platform
