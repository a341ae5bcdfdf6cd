/*
 * Serves sine, cosine, tangent and radians of whole degrees from four tables held by the single
 * instance. Each lookup goes through tables(), which builds them on first use, and then wraps the
 * degree into an index. An explicit initialize() just moves that cost to a chosen moment.
 */
#include "foundation/util/TrigonometricalFunctionList.h"

#include "foundation/excp/Exception.h"

#include <cmath>

namespace llib::util {

void TrigonometricalFunctionList::initialize() {
    TrigonometricalFunctionList& self = getInstance();
    // The radians table stands for all four: they are stored together below.
    if (self.radians) {
        return;
    }
    auto radians = std::make_unique<Table>();
    auto sines = std::make_unique<Table>();
    auto cosines = std::make_unique<Table>();
    auto tangents = std::make_unique<Table>();
    // r = (float)(i * (double)(float)pi / 180); each function's result is
    // rounded to single precision.
    constexpr double kPi = static_cast<double>(3.14159265358979323846f);
    for (int i = 0; i < 360; ++i) {
        // The other tables are computed from this rounded angle, so sin(180) is a tiny nonzero
        // number and tan(90) a large finite one.
        const float r = static_cast<float>(i * kPi / 180.0);
        (*radians)[i] = r;
        (*sines)[i] = static_cast<float>(std::sin(static_cast<double>(r)));
        (*cosines)[i] = static_cast<float>(std::cos(static_cast<double>(r)));
        (*tangents)[i] = static_cast<float>(std::tan(static_cast<double>(r)));
    }
    // Stored only after all four are filled; a failed allocation above leaves the instance unbuilt
    // and a later call starts again.
    self.radians = std::move(radians);
    self.sines = std::move(sines);
    self.cosines = std::move(cosines);
    self.tangents = std::move(tangents);
}

bool TrigonometricalFunctionList::isInitialized() {
    // exists() is asked first, so getInstance() is reached only once there is an instance.
    return exists() && getInstance().radians != nullptr;
}

const TrigonometricalFunctionList& TrigonometricalFunctionList::tables() {
    // A lookup before the tables exist builds them rather than reading null.
    initialize();
    return getInstance();
}

float TrigonometricalFunctionList::sin(int degree) {
    // index() wraps first: -90 reads entry 270 and 725 reads entry 5.
    return (*tables().sines)[index(degree)];
}

float TrigonometricalFunctionList::cos(int degree) {
    return (*tables().cosines)[index(degree)];
}

float TrigonometricalFunctionList::tan(int degree) {
    return (*tables().tangents)[index(degree)];
}

float TrigonometricalFunctionList::radian(int degree) {
    return (*tables().radians)[index(degree)];
}

} // namespace llib::util
