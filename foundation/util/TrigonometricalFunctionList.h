#pragma once

#include "foundation/manager/Singleton.h"

#include <array>
#include <memory>

namespace llib::util {

// Radians, sine, cosine and tangent of every whole degree 0-359, in single
// precision, built once by initialize() before any lookup.
class TrigonometricalFunctionList final : public manager::Singleton<TrigonometricalFunctionList> {
public:
    using Table = std::array<float, 360>;

    // Builds the tables unless they exist.
    static void initialize();
    static bool isInitialized();

    // Any whole degree: it is wrapped into 0-359 (for -360 to 359 this is the
    // same as adding 360 once to a negative degree).
    static float sin(int degree);
    static float cos(int degree);
    static float tan(int degree);
    static float radian(int degree);

private:
    friend manager::Singleton<TrigonometricalFunctionList>;
    TrigonometricalFunctionList() = default;
    static int index(int degree) { return ((degree % 360) + 360) % 360; }
    static const TrigonometricalFunctionList& tables();

    std::unique_ptr<Table> radians;
    std::unique_ptr<Table> sines;
    std::unique_ptr<Table> cosines;
    std::unique_ptr<Table> tangents;
};

} // namespace llib::util
