/*
 * Carries out drawing calls on an in-memory back buffer, putting off whatever can wait. Clears,
 * 1:1 cells, planned quads and copies from other surfaces onto the back buffer become CellDraws in
 * one queue. A quad that fits neither plan lands that queue and is rasterised on the spot, so
 * drawing order holds. Queued quads point into a pool of QuadSpans, whose used count is rewound
 * only when the queue is found empty. Presenting lands what still waits before the frame is shown.
 */
#include "platform/graphics/SoftwareDevice.h"

#include "platform/graphics/BlendSpan.h"
#include "platform/graphics/Rasterizer.h"
#include "platform/graphics/Sprite.h"

#include <algorithm>
#include <cstring>

namespace platform::gfx {
namespace {

bool validSize(std::int32_t width, std::int32_t height) {
    return width > 0 && height > 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide;
}

} // namespace

SoftwareDevice::SoftwareDevice() : backBuffer_(kBackBufferWidth, kBackBufferHeight) {
    backBuffer_.fill(0xFF000000u);
}

SoftwareDevice::~SoftwareDevice() = default;

void SoftwareDevice::hold(const CellDraw& cell) {
    // The queue empties only by landing, so then no planned quad waits.
    if (queue_.empty()) {
        // Only the count is rewound; the QuadSpans stay allocated for later plans to reuse.
        spansUsed_ = 0;
    }
    queue_.add(cell);
}

bool SoftwareDevice::clear(std::uint32_t argb) {
    // With no texture set, this draw is a solid fill, made opaque whatever alpha `argb` carries.
    CellDraw fill;
    fill.area = backBuffer_.bounds();
    fill.colour = argb;
    hold(fill);
    return true;
}

bool SoftwareDevice::beginScene() {
    return true;
}

void SoftwareDevice::endScene() {}

bool SoftwareDevice::present() {
    // Without a presenter the queue still lands and the call succeeds.
    queue_.land();
    return presenter_ == nullptr || presenter_->present(backBuffer_);
}

std::uint32_t SoftwareDevice::reset(const PresentParameters& params) {
    // The back buffer is ours and always 800x600; only the window changes.
    return params.width == kBackBufferWidth && params.height == kBackBufferHeight ? kResetOk
                                                                                  : kErrInvalidCall;
}

std::unique_ptr<Surface> SoftwareDevice::createTexture(std::int32_t width, std::int32_t height) {
    if (!validSize(width, height)) {
        return nullptr;
    }
    return std::make_unique<Surface>(width, height, extraPitch_);
}

// Callers must step from row to row by the returned pitch, which extra pitch can make larger than
// width * 4.
LockedRect SoftwareDevice::lockTexture(Surface& texture) {
    return {texture.row(0), texture.pitch()};
}

void SoftwareDevice::unlockTexture(Surface&) {}

std::unique_ptr<Surface> SoftwareDevice::createImageSurface(std::int32_t width,
                                                            std::int32_t height) {
    if (!validSize(width, height)) {
        return nullptr;
    }
    return std::make_unique<Surface>(width, height);
}

bool SoftwareDevice::copyRects(const Surface& source, const Rect& rect, Surface& target, Point at) {
    // Rectangles are half-open, and an empty one does not fit, so copying nothing answers false.
    const auto fits = [](const Rect& r, const Surface& s) {
        return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
               r.right <= s.width() && r.bottom <= s.height();
    };
    const Rect placed{at.x, at.y, at.x + rect.width(), at.y + rect.height()};
    if (!fits(rect, source) || !fits(placed, target)) {
        return false;
    }
    // A copy of the back buffer onto itself is not queued, since it would read the surface that
    // the queue writes. For a queued one, source {10, 20, 42, 52} at (100, 50) fills {100, 50,
    // 132, 82}, with texel (10, 20) on its top-left pixel.
    if (&target == &backBuffer_ && &source != &backBuffer_) {
        CellDraw copy;
        copy.texture = &source;
        copy.area = placed;
        copy.texelX = rect.left;
        copy.texelY = rect.top;
        hold(copy);
        return true;
    }
    const bool opaque = &target == &backBuffer_;
    for (std::int32_t y = 0; y < rect.height(); ++y) {
        const std::uint32_t* src = source.row(rect.top + y) + rect.left;
        std::uint32_t* dst = target.row(at.y + y) + at.x;
        if (!opaque) {
            std::memcpy(dst, src, static_cast<std::size_t>(rect.width()) * 4);
            continue;
        }
        copyOpaque(dst, src, rect.width());
    }
    return true;
}

std::unique_ptr<VertexBuffer> SoftwareDevice::createVertexBuffer() {
    return std::make_unique<VertexBuffer>();
}

Quad* SoftwareDevice::lockVertexBuffer(VertexBuffer& buffer) {
    return &buffer.vertices;
}

void SoftwareDevice::unlockVertexBuffer(VertexBuffer&) {}

bool SoftwareDevice::planSpans(QuadSpans& spans, const Surface* texture, const Quad& quad,
                               BlendPreset preset) {
    // A texture that only our own queue reads cannot change by its landing
    // (the queue writes the back buffer alone), so planning may read its
    // texels without landing everything queued so far: the next spark of
    // the same picture must not land the frame.
    const bool readAsIs =
        texture != nullptr && texture != &backBuffer_ && texture->pending() == &queue_;
    if (readAsIs) {
        texture->setPending(nullptr);
    }
    const bool planned = spans.plan(backBuffer_, texture, quad, preset);
    if (readAsIs) {
        // The mark goes back whether or not the plan worked: earlier queued draws still read this
        // texture, so a later write to it must land them first.
        texture->setPending(&queue_);
    }
    return planned;
}

void SoftwareDevice::drawQuad(const Surface* texture, const Quad& quad, BlendPreset preset) {
    CellDraw cell;
    if (texture != nullptr && texture->width() > 0 && texture->height() > 0 &&
        planCellDraw(backBuffer_, *texture, quad, preset, cell)) {
        ++pathCounts_[static_cast<std::size_t>(RasterPath::OneToOne)];
        hold(cell);
        return;
    }
    // Rewound before a slot is picked, because this path does not go through hold().
    if (queue_.empty()) {
        spansUsed_ = 0;
    }
    // The pool holds pointers, so growing it never moves a QuadSpans that a queued cell refers to.
    if (spansUsed_ == spans_.size()) {
        spans_.push_back(std::make_unique<QuadSpans>());
    }
    QuadSpans& spans = *spans_[spansUsed_];
    if (planSpans(spans, texture, quad, preset)) {
        // The slot is claimed only on success; after a failed plan the next quad reuses it.
        ++spansUsed_;
        ++pathCounts_[static_cast<std::size_t>(
            spans.kind() == QuadSpans::Kind::Scaled ? RasterPath::ScaledCell : RasterPath::Turned)];
        cell.texture = texture;
        cell.area = spans.area();
        cell.preset = preset;
        cell.colour = quad[0].colour;
        cell.spans = &spans;
        // Added directly, because hold() on an empty queue would set `spansUsed_` from 1 back to
        // 0, and the next quad would then plan over slot 0 while this one still waits.
        queue_.add(cell);
        return;
    }
    // rasterizeQuad writes pixels at once, so everything queued earlier must be in place beneath
    // it.
    queue_.land();
    ++pathCounts_[static_cast<std::size_t>(rasterizeQuad(backBuffer_, texture, quad, preset))];
}

void SoftwareDevice::drawCell(const Surface& texture, const Rect& source, Point at,
                              std::uint32_t colour) {
    const bool inside = source.left >= 0 && source.top >= 0 && source.left < source.right &&
                        source.top < source.bottom && source.right <= texture.width() &&
                        source.bottom <= texture.height();
    if (!inside) {
        Device::drawCell(texture, source, at, colour); // clamped sampling
        return;
    }
    // What planCellDraw makes of the same quad, without working it out
    // from the corners' floats.
    ++pathCounts_[static_cast<std::size_t>(RasterPath::OneToOne)];
    // A 64x32 source at (10, 20) covers {10, 20, 74, 52} before clipping; the path was counted
    // even if clipping leaves nothing.
    hold(clippedCell(backBuffer_, texture,
                     {at.x, at.y, at.x + source.width(), at.y + source.height()},
                     {source.left, source.top}, 1, 1, BlendPreset::AlphaLinear, colour));
}

std::unique_ptr<Sprite> SoftwareDevice::createSprite() {
    return std::make_unique<Sprite>(*this);
}

} // namespace platform::gfx
