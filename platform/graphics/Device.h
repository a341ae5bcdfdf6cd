#pragma once

#include "platform/graphics/Blend.h"
#include "platform/graphics/Surface.h"
#include "platform/graphics/Vertex.h"

#include <cstdint>
#include <memory>

namespace platform::gfx {

class Sprite;

constexpr std::int32_t kBackBufferWidth = 800;
constexpr std::int32_t kBackBufferHeight = 600;

// Result codes of Device::reset, with the original platform's values.
constexpr std::uint32_t kResetOk = 0;
constexpr std::uint32_t kErrInvalidCall = 0x8876086Cu;
constexpr std::uint32_t kErrNotAvailable = 0x8876017Cu;
constexpr std::uint32_t kErrOutOfMemory = 0x8007000Eu;
constexpr std::uint32_t kErrDeviceLost = 0x88760868u;

struct PresentParameters {
    bool windowed = true;
    std::int32_t width = kBackBufferWidth;
    std::int32_t height = kBackBufferHeight;
};

// Shows a finished back buffer somewhere (the window). Installed by whoever
// owns the window; without one, present() only records that it happened.
class Presenter {
public:
    virtual ~Presenter() = default;
    [[nodiscard]] virtual bool present(const Surface& backBuffer) = 0;
};

// A locked texture: the first pixel and the distance between rows in bytes.
struct LockedRect {
    std::uint32_t* bits = nullptr;
    std::int32_t pitch = 0;
};

// The drawing device: one 800x600 back buffer and the resources drawn onto
// it. Draws land in call order; whatever reads the back buffer (or changes
// a texture) sees every draw made before it. Calls that could fail on the
// original platform answer null / false so callers can report them; the
// software device fails only on bad sizes, the fault-injecting device on
// request. Main thread only.
class Device {
public:
    virtual ~Device() = default;

    // Frame.
    [[nodiscard]] virtual bool clear(std::uint32_t argb) = 0;
    [[nodiscard]] virtual bool beginScene() = 0;
    virtual void endScene() = 0;
    [[nodiscard]] virtual bool present() = 0;
    // Answers kResetOk or one of the error codes above. Resources survive.
    [[nodiscard]] virtual std::uint32_t reset(const PresentParameters& params) = 0;
    // Null keeps presenting nowhere. The caller keeps ownership.
    virtual void setPresenter(Presenter* presenter) = 0;

    // The back buffer, or null when it cannot be had.
    [[nodiscard]] virtual Surface* getBackBuffer() = 0;
    // The back buffer for reading back and presenting; never fails.
    virtual const Surface& backBuffer() const = 0;

    // Textures: A8R8G8B8, contents kept across locks (also a lock meant for
    // overwriting). Null for a size outside 1..kMaxSurfaceSide.
    [[nodiscard]] virtual std::unique_ptr<Surface> createTexture(std::int32_t width,
                                                                 std::int32_t height) = 0;
    // bits is null when the lock fails.
    [[nodiscard]] virtual LockedRect lockTexture(Surface& texture) = 0;
    virtual void unlockTexture(Surface& texture) = 0;

    // Off-screen surfaces in the back buffer's format, for raw copies.
    [[nodiscard]] virtual std::unique_ptr<Surface> createImageSurface(std::int32_t width,
                                                                      std::int32_t height) = 0;
    // A raw copy of `source` (no blending, keying or stretching) to `at` in
    // `target`. All or nothing: false, and nothing copied, unless the
    // rectangle lies inside both surfaces. Copied pixels become opaque when
    // the target is the back buffer.
    [[nodiscard]] virtual bool copyRects(const Surface& source, const Rect& rect, Surface& target,
                                         Point at) = 0;

    [[nodiscard]] virtual std::unique_ptr<VertexBuffer> createVertexBuffer() = 0;
    // Null when the lock fails.
    [[nodiscard]] virtual Quad* lockVertexBuffer(VertexBuffer& buffer) = 0;
    virtual void unlockVertexBuffer(VertexBuffer& buffer) = 0;

    // Draws the quad (triangles 0-1-2 and 1-3-2) onto the back buffer with a
    // blend preset. A null texture draws the vertex colour alone.
    virtual void drawQuad(const Surface* texture, const Quad& quad, BlendPreset preset) = 0;

    // The sprite batch's commonest draw: `source` of `texture`, unturned and
    // unscaled, its top-left texel on pixel `at`, alpha blended (linear)
    // with `colour`. Exactly drawQuad of the quad that maps the source 1:1
    // there, which is what this does unless a device has a faster way.
    virtual void drawCell(const Surface& texture, const Rect& source, Point at,
                          std::uint32_t colour);

    // A sprite batch object, or null when it cannot be made.
    [[nodiscard]] virtual std::unique_ptr<Sprite> createSprite() = 0;
};

} // namespace platform::gfx
