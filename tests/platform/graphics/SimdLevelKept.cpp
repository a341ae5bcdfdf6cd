// Every test of this binary ends at the vector level it began at: a test
// that lowers the level and leaves it so fails here, instead of running
// the tests after it at that level unnoticed.
#include "platform/graphics/BlendSpan.h"

#include <gtest/gtest.h>

namespace platform::gfx {
namespace {

class SimdLevelKept final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { start_ = simdLevel(); }
    // Runs before the result is printed, so the failure counts for the test.
    void OnTestEnd(const ::testing::TestInfo&) override {
        EXPECT_EQ(static_cast<int>(simdLevel()), static_cast<int>(start_))
            << "the test left the vector level of the span code lowered";
    }

private:
    SimdLevel start_ = SimdLevel::Scalar;
};

// Registered as the binary starts, before any test runs; the listener list
// owns it.
[[maybe_unused]] const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SimdLevelKept);
    return true;
}();

} // namespace
} // namespace platform::gfx
