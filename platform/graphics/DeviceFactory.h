#pragma once

#include "platform/graphics/Device.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::gfx {

// How the original platform asked for a device, in the order it tried them.
enum class DeviceKind { HardwareVertexProcessing, SoftwareVertexProcessing, Reference };

// Makes the device for a window. Every kind gives the same software device
// here; the factory exists so that each attempt can fail in tests.
class DeviceFactory {
public:
    virtual ~DeviceFactory() = default;
    // Null when this kind of device cannot be made.
    [[nodiscard]] virtual std::unique_ptr<Device> create(DeviceKind kind) = 0;
};

class SoftwareDeviceFactory final : public DeviceFactory {
public:
    std::unique_ptr<Device> create(DeviceKind kind) override;
};

class FaultInjectingDevice;

// Makes FaultInjectingDevices, refusing the kinds it is told to, and logs
// every attempt.
class FaultInjectingDeviceFactory final : public DeviceFactory {
public:
    void refuse(DeviceKind kind) { refused_.push_back(kind); }
    // Each device made is handed to `prepare` before anyone else sees it, so
    // that a test can set faults on a device a whole program makes and uses.
    void prepareEach(std::function<void(FaultInjectingDevice&)> prepare) {
        prepare_ = std::move(prepare);
    }
    std::unique_ptr<Device> create(DeviceKind kind) override;
    const std::vector<DeviceKind>& attempts() const { return attempts_; }

private:
    std::vector<DeviceKind> refused_;
    std::function<void(FaultInjectingDevice&)> prepare_;
    std::vector<DeviceKind> attempts_;
};

} // namespace platform::gfx
