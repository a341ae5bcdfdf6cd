#pragma once

#include "platform/graphics/BlendSpan.h"

namespace platform::gfx::test {

// Lowers the vector level of the span code for a scope, and puts back the
// level in use before it however the scope ends: a failing ASSERT leaves
// its test early, and every later test of the run would otherwise draw at
// the lowered level.
class SimdLimit final {
public:
    explicit SimdLimit(SimdLevel widest) : previous_(simdLevel()), used_(limitSimd(widest)) {}
    ~SimdLimit() { static_cast<void>(limitSimd(previous_)); }
    SimdLimit(const SimdLimit&) = delete;
    SimdLimit& operator=(const SimdLimit&) = delete;

    // The level in use: the one asked for, or the processor's widest if that
    // is lower.
    SimdLevel used() const { return used_; }

private:
    SimdLevel previous_;
    SimdLevel used_;
};

} // namespace platform::gfx::test
