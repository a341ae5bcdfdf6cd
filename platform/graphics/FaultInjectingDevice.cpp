/*
 * Each overridden device call first passes through shouldFail, which counts down the failures
 * armed for that operation, logs the call and tells whether to fail it. A call told to fail
 * returns its failure value without reaching SoftwareDevice; the rest are forwarded, so they have
 * their real effect. Ending a scene and drawing are forwarded even when told to fail, which then
 * shows only in the log. The arming methods and shouldFail share the per-operation arrays, so a
 * failure must be armed before the call it is meant for.
 */
#include "platform/graphics/FaultInjectingDevice.h"

#include "platform/graphics/Sprite.h"

#include <algorithm>
#include <new>

namespace platform::gfx {
namespace {

// The operation's number is its slot in the per-operation arrays, which are Count long, so Count
// itself must not be passed.
std::size_t index(DeviceOp op) {
    return static_cast<std::size_t>(op);
}

bool isFrameCall(DeviceOp op) {
    return op == DeviceOp::Clear || op == DeviceOp::BeginScene || op == DeviceOp::EndScene ||
           op == DeviceOp::Present || op == DeviceOp::Reset;
}

} // namespace

// Replaces whatever was left of an earlier request for this operation. With count 2 and after 1,
// the first call goes through, the second and third fail, and the fourth goes through again.
void FaultInjectingDevice::failNext(DeviceOp op, std::int32_t count, std::int32_t after) {
    pending_[index(op)] = count;
    skip_[index(op)] = after;
}

void FaultInjectingDevice::failAlways(DeviceOp op, bool on) {
    always_[index(op)] = on;
}

void FaultInjectingDevice::exhaustNext(DeviceOp op, std::int32_t after) {
    exhaust_[index(op)] = after;
}

std::vector<DeviceCall> FaultInjectingDevice::calls(DeviceOp op) const {
    std::vector<DeviceCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [op](const DeviceCall& c) { return c.op == op; });
    return out;
}

std::vector<DeviceCall> FaultInjectingDevice::frameCalls() const {
    std::vector<DeviceCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [](const DeviceCall& c) { return isFrameCall(c.op); });
    return out;
}

bool FaultInjectingDevice::shouldFail(DeviceOp op, std::uint32_t value) {
    // The countdown throws on the call that finds it at 0 and leaves it at -1, which disarms it:
    // armed with 2, the third call throws. The call is logged before the throw, and the skip and
    // pending counts stay as they were.
    if (exhaust_[index(op)] >= 0 && exhaust_[index(op)]-- == 0) {
        calls_.push_back({op, value, true});
        throw std::bad_alloc();
    }
    bool fail = always_[index(op)];
    // A call failed by always_ uses up neither count, so a failNext request waits until failAlways
    // is turned off.
    if (!fail && skip_[index(op)] > 0) {
        --skip_[index(op)];
    } else if (!fail && pending_[index(op)] > 0) {
        --pending_[index(op)];
        fail = true;
    }
    calls_.push_back({op, value, fail});
    return fail;
}

bool FaultInjectingDevice::clear(std::uint32_t argb) {
    return !shouldFail(DeviceOp::Clear, argb) && SoftwareDevice::clear(argb);
}

bool FaultInjectingDevice::beginScene() {
    return !shouldFail(DeviceOp::BeginScene) && SoftwareDevice::beginScene();
}

void FaultInjectingDevice::endScene() {
    // The answer is dropped because endScene has no result to report; the scene is ended
    // regardless.
    static_cast<void>(shouldFail(DeviceOp::EndScene));
    SoftwareDevice::endScene();
}

bool FaultInjectingDevice::present() {
    return !shouldFail(DeviceOp::Present) && SoftwareDevice::present();
}

std::uint32_t FaultInjectingDevice::reset(const PresentParameters& params) {
    // A failing reset leaves the underlying device untouched, and the log tells windowed from full
    // screen either way.
    if (shouldFail(DeviceOp::Reset, params.windowed ? 1u : 0u)) {
        return resetFailure_;
    }
    return SoftwareDevice::reset(params);
}

Surface* FaultInjectingDevice::getBackBuffer() {
    return shouldFail(DeviceOp::GetBackBuffer) ? nullptr : SoftwareDevice::getBackBuffer();
}

std::unique_ptr<Surface> FaultInjectingDevice::createTexture(std::int32_t width,
                                                             std::int32_t height) {
    return shouldFail(DeviceOp::CreateTexture) ? nullptr
                                               : SoftwareDevice::createTexture(width, height);
}

LockedRect FaultInjectingDevice::lockTexture(Surface& texture) {
    // Failure is an empty LockedRect, and the texture is not locked.
    return shouldFail(DeviceOp::LockTexture) ? LockedRect{} : SoftwareDevice::lockTexture(texture);
}

std::unique_ptr<Surface> FaultInjectingDevice::createImageSurface(std::int32_t width,
                                                                  std::int32_t height) {
    return shouldFail(DeviceOp::CreateImageSurface)
               ? nullptr
               : SoftwareDevice::createImageSurface(width, height);
}

std::unique_ptr<VertexBuffer> FaultInjectingDevice::createVertexBuffer() {
    return shouldFail(DeviceOp::CreateVertexBuffer) ? nullptr
                                                    : SoftwareDevice::createVertexBuffer();
}

Quad* FaultInjectingDevice::lockVertexBuffer(VertexBuffer& buffer) {
    return shouldFail(DeviceOp::LockVertexBuffer) ? nullptr
                                                  : SoftwareDevice::lockVertexBuffer(buffer);
}

void FaultInjectingDevice::drawQuad(const Surface* texture, const Quad& quad, BlendPreset preset) {
    // Draws cannot fail; they are logged (value = preset) so tests can count them.
    static_cast<void>(shouldFail(DeviceOp::DrawQuad, static_cast<std::uint32_t>(preset)));
    SoftwareDevice::drawQuad(texture, quad, preset);
}

void FaultInjectingDevice::drawCell(const Surface& texture, const Rect& source, Point at,
                                    std::uint32_t colour) {
    // Logged as the quad it is.
    static_cast<void>(
        shouldFail(DeviceOp::DrawQuad, static_cast<std::uint32_t>(BlendPreset::AlphaLinear)));
    SoftwareDevice::drawCell(texture, source, at, colour);
}

std::unique_ptr<Sprite> FaultInjectingDevice::createSprite() {
    return shouldFail(DeviceOp::CreateSprite) ? nullptr : SoftwareDevice::createSprite();
}

} // namespace platform::gfx
