/*
 * Supplies a software device that reports each texture and image surface it creates to
 * followSurface, with its size and bytes. The base class does the making and the caller gets
 * ownership unchanged; the followed list keeps only the address.
 */
#include "bench/memory/RecordingDevice.h"

#include "bench/memory/HeldMemory.h"
#include "platform/graphics/SoftwareDevice.h"

namespace bench::memory {

namespace {

// The software device, telling the benchmark of every surface it makes.
class RecordingDevice final : public platform::gfx::SoftwareDevice {
public:
    std::unique_ptr<platform::gfx::Surface> createTexture(std::int32_t w, std::int32_t h) override {
        return follow(SoftwareDevice::createTexture(w, h), false);
    }
    std::unique_ptr<platform::gfx::Surface> createImageSurface(std::int32_t w,
                                                               std::int32_t h) override {
        return follow(SoftwareDevice::createImageSurface(w, h), true);
    }

private:
    static std::unique_ptr<platform::gfx::Surface>
    follow(std::unique_ptr<platform::gfx::Surface> made, bool image) {
        // A failed creation is passed on as null and not recorded. The byte count uses the pitch,
        // which may exceed the visible row, plus the 16-byte guard.
        if (made) {
            followSurface({made.get(), made->width(), made->height(),
                           static_cast<std::size_t>(made->pitch()) * made->height() + 16, image});
        }
        return made;
    }
};

} // namespace

// Every kind gets the same recording device.
std::unique_ptr<platform::gfx::Device> RecordingDeviceFactory::create(platform::gfx::DeviceKind) {
    return std::make_unique<RecordingDevice>();
}

} // namespace bench::memory
