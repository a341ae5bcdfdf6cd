#pragma once

#include "foundation/string/LString.h"
#include "framework/graphics/LFont.h"

namespace platform::gfx {
class Device;
}

namespace llib::dxt::cmp {

class SelectComponent;

// Builds select components from picture files on one device. The caller
// owns what it returns; a failed read deletes the half-made component and
// passes the exception on.
class ComponentFactory {
public:
    explicit ComponentFactory(platform::gfx::Device* device) : device(device) {}
    virtual ~ComponentFactory() = default;

    SelectComponent* createSelect(const LString& normalPath, const LString& selectedPath);
    // Normal look above, selected look below.
    SelectComponent* createSplitSelect(const LString& path);

    platform::gfx::Device* device;
    awt::LFont font;
};

} // namespace llib::dxt::cmp
