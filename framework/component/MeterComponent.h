#pragma once

#include <cstdint>

namespace llib::dxt {
class DirectGraphics;
}

namespace llib::dxt::cmp {

// A bounded integer 0..maximum that derived displays draw as a gauge.
class MeterComponent {
public:
    // IllegalArgumentException as setRange.
    MeterComponent(std::int32_t maximum, std::int32_t initial);
    virtual ~MeterComponent() = default;

    virtual void queueDraw(DirectGraphics* graphics) = 0;
    virtual void draw(DirectGraphics* graphics) = 0;

    // IllegalArgumentException for a maximum of 0 or less, or an initial
    // value outside 0..maximum.
    void setRange(std::int32_t maximum, std::int32_t initial);
    void increase(std::int32_t n);
    void decrease(std::int32_t n);
    void clamp();
    bool isMax() const { return value == maximum; }

    std::int32_t value = 0;
    std::int32_t maximum = 0;
    std::int32_t minimum = 0;
};

} // namespace llib::dxt::cmp
