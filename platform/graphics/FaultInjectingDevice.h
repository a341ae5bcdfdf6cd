#pragma once

#include "platform/graphics/SoftwareDevice.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform::gfx {

// The device calls that can be made to fail.
enum class DeviceOp : std::uint8_t {
    Clear,
    BeginScene,
    EndScene,
    Present,
    Reset,
    GetBackBuffer,
    CreateTexture,
    LockTexture,
    CreateImageSurface,
    CreateVertexBuffer,
    LockVertexBuffer,
    CreateSprite,
    DrawQuad,
    Count
};

// One logged call: the op, and its value where it has one (the colour of a
// clear, 1 for a windowed reset, the result code of a reset in `result`).
struct DeviceCall {
    DeviceOp op;
    std::uint32_t value = 0;
    bool failed = false;

    bool operator==(const DeviceCall&) const = default;
};

// The software device with a log of calls and failures on request, for
// testing every error path. Draws still render, so pixels can be checked.
class FaultInjectingDevice final : public SoftwareDevice {
public:
    FaultInjectingDevice() { exhaust_.fill(-1); }

    // After `after` more successful calls of `op`, the next `count` fail.
    void failNext(DeviceOp op, std::int32_t count = 1, std::int32_t after = 0);
    // Every call of `op` fails until turned off.
    void failAlways(DeviceOp op, bool on = true);
    // After `after` more calls of `op`, the next one runs out of memory: it
    // throws std::bad_alloc, as making a texture or surface whose pixels
    // cannot be had does.
    void exhaustNext(DeviceOp op, std::int32_t after = 0);
    // What a failing reset answers (kErrDeviceLost unless set).
    void setResetFailure(std::uint32_t code) { resetFailure_ = code; }

    const std::vector<DeviceCall>& calls() const { return calls_; }
    // The logged calls of one kind, in order.
    std::vector<DeviceCall> calls(DeviceOp op) const;
    // The logged frame calls only (clear, begin, end, present, reset).
    std::vector<DeviceCall> frameCalls() const;
    void clearLog() { calls_.clear(); }

    bool clear(std::uint32_t argb) override;
    bool beginScene() override;
    void endScene() override;
    bool present() override;
    std::uint32_t reset(const PresentParameters& params) override;
    Surface* getBackBuffer() override;
    std::unique_ptr<Surface> createTexture(std::int32_t width, std::int32_t height) override;
    LockedRect lockTexture(Surface& texture) override;
    std::unique_ptr<Surface> createImageSurface(std::int32_t width, std::int32_t height) override;
    std::unique_ptr<VertexBuffer> createVertexBuffer() override;
    Quad* lockVertexBuffer(VertexBuffer& buffer) override;
    void drawQuad(const Surface* texture, const Quad& quad, BlendPreset preset) override;
    void drawCell(const Surface& texture, const Rect& source, Point at,
                  std::uint32_t colour) override;
    std::unique_ptr<Sprite> createSprite() override;

private:
    // Logs the call and answers whether it is to fail; throws std::bad_alloc
    // for the call exhaustNext asked for.
    bool shouldFail(DeviceOp op, std::uint32_t value = 0);

    std::array<std::int32_t, static_cast<std::size_t>(DeviceOp::Count)> pending_{};
    std::array<std::int32_t, static_cast<std::size_t>(DeviceOp::Count)> skip_{};
    std::array<bool, static_cast<std::size_t>(DeviceOp::Count)> always_{};
    // Calls left before the one that runs out of memory; -1 for none.
    std::array<std::int32_t, static_cast<std::size_t>(DeviceOp::Count)> exhaust_;
    std::vector<DeviceCall> calls_;
    std::uint32_t resetFailure_ = kErrDeviceLost;
};

} // namespace platform::gfx
