#pragma once

// The software device for every kind asked, telling the memory benchmark of
// every surface it makes.
#include "platform/graphics/DeviceFactory.h"

#include <memory>

namespace bench::memory {

class RecordingDeviceFactory final : public platform::gfx::DeviceFactory {
public:
    std::unique_ptr<platform::gfx::Device> create(platform::gfx::DeviceKind kind) override;
};

} // namespace bench::memory
