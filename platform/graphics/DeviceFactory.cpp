/*
 * Makes plain software devices, or fault-injecting ones that can be refused by kind.
 */
#include "platform/graphics/DeviceFactory.h"

#include "platform/graphics/FaultInjectingDevice.h"

#include <algorithm>

namespace platform::gfx {

std::unique_ptr<Device> SoftwareDeviceFactory::create(DeviceKind) {
    return std::make_unique<SoftwareDevice>();
}

std::unique_ptr<Device> FaultInjectingDeviceFactory::create(DeviceKind kind) {
    // Logged before the refusal check, so attempts() includes refused kinds.
    attempts_.push_back(kind);
    if (std::find(refused_.begin(), refused_.end(), kind) != refused_.end()) {
        return nullptr;
    }
    auto device = std::make_unique<FaultInjectingDevice>();
    // Calling an empty std::function would throw.
    if (prepare_) {
        prepare_(*device);
    }
    return device;
}

} // namespace platform::gfx
