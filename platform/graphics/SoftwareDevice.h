#pragma once

#include "platform/graphics/Device.h"
#include "platform/graphics/DrawQueue.h"
#include "platform/graphics/QuadSpans.h"
#include "platform/graphics/Rasterizer.h"

#include <array>
#include <memory>
#include <vector>

namespace platform::gfx {

// The device every build draws with: our own rasteriser over an in-memory
// back buffer. It needs no window; a Presenter shows its frames.
//
// Draws that map texels 1:1, scaled and turned one-colour quads, raw copies
// onto the back buffer and clears wait in a DrawQueue and land together, which lets them skip the
// pixels that later opaque texels cover. They land before any other draw and before anyone touches
// the back buffer or a texture they read (the surfaces see to that themselves), so every caller
// sees each draw as if it had landed at once.
class SoftwareDevice : public Device {
public:
    SoftwareDevice();
    ~SoftwareDevice() override;

    bool clear(std::uint32_t argb) override;
    bool beginScene() override;
    void endScene() override;
    bool present() override;
    std::uint32_t reset(const PresentParameters& params) override;
    void setPresenter(Presenter* presenter) override { presenter_ = presenter; }

    Surface* getBackBuffer() override { return &backBuffer_; }
    const Surface& backBuffer() const override { return backBuffer_; }

    std::unique_ptr<Surface> createTexture(std::int32_t width, std::int32_t height) override;
    LockedRect lockTexture(Surface& texture) override;
    void unlockTexture(Surface& texture) override;

    std::unique_ptr<Surface> createImageSurface(std::int32_t width, std::int32_t height) override;
    bool copyRects(const Surface& source, const Rect& rect, Surface& target, Point at) override;

    std::unique_ptr<VertexBuffer> createVertexBuffer() override;
    Quad* lockVertexBuffer(VertexBuffer& buffer) override;
    void unlockVertexBuffer(VertexBuffer& buffer) override;

    void drawQuad(const Surface* texture, const Quad& quad, BlendPreset preset) override;
    void drawCell(const Surface& texture, const Rect& source, Point at,
                  std::uint32_t colour) override;

    std::unique_ptr<Sprite> createSprite() override;

    // Whether large landings are shared out between threads (the default);
    // the pixels are the same either way.
    void setParallelLanding(bool parallel) { queue_.setParallel(parallel); }

    // Extra bytes added to every new texture's pitch (a multiple of 4), so
    // tests can prove that writers honour the pitch.
    void setExtraTexturePitch(std::int32_t bytes) { extraPitch_ = bytes; }

    // How many quads took each rasteriser path since the device was made:
    // speed is a matter of which path a draw takes, so tests pin it here.
    std::uint64_t rasterPathCount(RasterPath path) const {
        return pathCounts_[static_cast<std::size_t>(path)];
    }

    // How many scaled or turned quads the device keeps planned: as many as
    // ever waited in the queue at once, however many frames go by.
    std::size_t plannedQuads() const { return spans_.size(); }

private:
    // Adds a draw to the queue, and frees the planned quads once it has
    // landed them all.
    void hold(const CellDraw& cell);
    bool planSpans(QuadSpans& spans, const Surface* texture, const Quad& quad, BlendPreset preset);

    Surface backBuffer_;
    // The scaled and turned quads waiting in the queue (the first
    // `spansUsed_`), kept from frame to frame; they outlive the queue.
    std::vector<std::unique_ptr<QuadSpans>> spans_;
    std::size_t spansUsed_ = 0;
    DrawQueue queue_{backBuffer_};
    Presenter* presenter_ = nullptr;
    std::int32_t extraPitch_ = 0;
    std::array<std::uint64_t, kRasterPathCount> pathCounts_{};
};

} // namespace platform::gfx
