/*
 * Holds a gauge's value between a minimum and a maximum. setRange rejects bad bounds with an
 * exception, whereas increase, decrease and clamp quietly pull the value back to the nearest
 * bound.
 */
#include "framework/component/MeterComponent.h"

#include "foundation/excp/Exception.h"

namespace llib::dxt::cmp {

MeterComponent::MeterComponent(std::int32_t maximum, std::int32_t initial) {
    setRange(maximum, initial);
}

void MeterComponent::setRange(std::int32_t newMaximum, std::int32_t initial) {
    // Both checks come before the first assignment, so a rejected call leaves the previous range
    // and value in place.
    if (newMaximum <= 0) {
        throw excp::IllegalArgumentException(LString(u"最小値と最大値の範囲が不正です。：")
                                                 .append(0)
                                                 .append(u"～")
                                                 .append(newMaximum));
    }
    if (initial < 0 || initial > newMaximum) {
        throw excp::IllegalArgumentException(LString(u"初期値の設定が不正です。：")
                                                 .append(0)
                                                 .append(u"～")
                                                 .append(newMaximum)
                                                 .append(u"：初期値 = ")
                                                 .append(initial));
    }
    value = initial;
    maximum = newMaximum;
    minimum = 0;
}

// Sums in 64 bits so that a large step cannot wrap past the bounds.
void MeterComponent::increase(std::int32_t n) {
    // Both bounds are tested because n may be negative: with a maximum of 100, a value of 90 plus
    // 20 stops at 100, and 10 plus -20 stops at 0.
    const std::int64_t sum = static_cast<std::int64_t>(value) + n;
    value = sum > maximum ? maximum : sum < minimum ? minimum : static_cast<std::int32_t>(sum);
}

void MeterComponent::decrease(std::int32_t n) {
    // Widening first also keeps an n of INT32_MIN correct, whose negation does not fit 32 bits.
    const std::int64_t sum = static_cast<std::int64_t>(value) - n;
    value = sum > maximum ? maximum : sum < minimum ? minimum : static_cast<std::int32_t>(sum);
}

// For use after value or the bounds, which are public, were written directly. The maximum is
// applied last and wins should the bounds ever cross.
void MeterComponent::clamp() {
    if (value < minimum) {
        value = minimum;
    }
    if (value > maximum) {
        value = maximum;
    }
}

} // namespace llib::dxt::cmp
