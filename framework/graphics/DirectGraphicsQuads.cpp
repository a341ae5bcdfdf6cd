// DirectGraphics: quads, their blend modes and queue, and surface copies.
#include "foundation/excp/Exception.h"
#include "foundation/util/TrigonometricalFunctionList.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/ImageSurface.h"
#include "framework/graphics/Texture.h"

namespace llib::dxt {

using material::Texture;
using platform::gfx::BlendPreset;
using util::TrigonometricalFunctionList;

// Each mode is one fixed preset (alpha-over with linear or point
// magnification, additive, reverse-subtractive, or no blending). In the
// additive and subtractive presets the alpha comes from the vertex colour
// alone, so a quad adds its texture's colour scaled by the texture's alpha.
void DirectGraphics::setBlendMode(std::int32_t mode) {
    // The preset is only remembered in preset_ here; it reaches the device when drawQuadNow passes
    // it along, so it must be set before each draw that needs a different mode.
    switch (mode) {
    case BLEND_ALPHA:
        preset_ = BlendPreset::AlphaLinear;
        break;
    case BLEND_ALPHA_POINT:
        preset_ = BlendPreset::AlphaPoint;
        break;
    case BLEND_ADD:
        preset_ = BlendPreset::Add;
        break;
    case BLEND_SUBTRACT:
        preset_ = BlendPreset::Subtract;
        break;
    // Any value other than the four modes above ends up here, so an unknown mode draws without
    // blending instead of failing.
    default:
        preset_ = BlendPreset::Opaque;
        break;
    }
}

// Draws with whatever preset_ and centred hold at the moment, so callers set both first.
// Positions, texture coordinates and alpha are written into the texture's own vertices, and
// uploadVertices then copies them to the vertex buffer; uploading earlier would draw the values of
// the previous call.
void DirectGraphics::drawQuadNow(Texture* texture, float x, float y, float scaleX, float scaleY,
                                 float sine, float cosine) {
    texture->setVertices(x, y, scaleX, scaleY, sine, cosine, centred);
    texture->setUV();
    texture->setVertexAlpha();
    texture->uploadVertices(device);
    device->drawQuad(texture->texture.get(), texture->vertexBuffer->vertices, preset_);
}

void DirectGraphics::drawQuad(Texture* texture, std::int32_t mode, std::int32_t x, std::int32_t y,
                              float scaleX, float scaleY, std::int32_t angle) {
    if (texture == nullptr) {
        throw excp::NullPointerException();
    }
    // A fully transparent texture returns before setBlendMode, so preset_ keeps its earlier value.
    if (texture->alpha == 0) {
        return;
    }
    setBlendMode(mode);
    // The tables wrap any whole degree, so a spinning angle never leaves them.
    drawQuadNow(texture, static_cast<float>(x), static_cast<float>(y), scaleX, scaleY,
                TrigonometricalFunctionList::sin(angle), TrigonometricalFunctionList::cos(angle));
}

void DirectGraphics::drawQuad(Texture* texture, std::int32_t mode, std::int32_t x, std::int32_t y,
                              float scale, std::int32_t angle) {
    drawQuad(texture, mode, x, y, scale, scale, angle);
}

// Takes the angle second and the mode last, unlike drawQuad. The flips, alpha, centring, sine and
// cosine are stored by value, so later changes to them do not affect the record. The texture is
// stored as a pointer: it must outlive the flush, and its current cell and cell size are read only
// then.
void DirectGraphics::queueQuad(Texture* texture, std::int32_t angle, std::int32_t x, std::int32_t y,
                               float scaleX, float scaleY, std::int32_t mode) {
    if (texture == nullptr) {
        throw excp::NullPointerException();
    }
    if (texture->alpha == 0) {
        return;
    }
    quadQueue.push_back({texture, texture->flipHorizontal, texture->flipVertical, texture->alpha,
                         static_cast<float>(x), static_cast<float>(y), scaleX, scaleY,
                         TrigonometricalFunctionList::sin(angle),
                         TrigonometricalFunctionList::cos(angle), mode, centred});
}

void DirectGraphics::queueQuad(Texture* texture, std::int32_t angle, std::int32_t x, std::int32_t y,
                               float scale, std::int32_t mode) {
    queueQuad(texture, angle, x, y, scale, scale, mode);
}

// The overloads without an angle or mode queue an upright quad with additive blending, not alpha
// blending.
void DirectGraphics::queueQuad(Texture* texture, std::int32_t x, std::int32_t y, float scaleX,
                               float scaleY) {
    queueQuad(texture, 0, x, y, scaleX, scaleY, BLEND_ADD);
}

void DirectGraphics::queueQuad(Texture* texture, std::int32_t x, std::int32_t y, float scale) {
    queueQuad(texture, 0, x, y, scale, scale, BLEND_ADD);
}

void DirectGraphics::queueQuad(Texture* texture, std::int32_t x, std::int32_t y) {
    queueQuad(texture, 0, x, y, 1.0f, 1.0f, BLEND_ADD);
}

// Draws the records in the order they were queued, so later quads land over earlier ones; with
// `discard` set the queue is emptied and nothing is drawn. The recorded values are put back into
// the textures and into centred, and they stay there afterwards, as does the last preset.
void DirectGraphics::flushQuads(bool discard) {
    if (!discard) {
        for (const QuadDrawRecord& r : quadQueue) {
            setBlendMode(r.blendMode);
            // drawQuadNow takes the centring from this member and the alpha and flips from the
            // texture, so they must be restored before it runs.
            centred = r.centred;
            r.texture->alpha = static_cast<std::int32_t>(material::packedAlpha(r.alpha));
            r.texture->flipHorizontal = r.flipHorizontal;
            r.texture->flipVertical = r.flipVertical;
            drawQuadNow(r.texture, r.x, r.y, r.scaleX, r.scaleY, r.sine, r.cosine);
        }
    }
    quadQueue.clear();
}

void DirectGraphics::blitSurface(const material::ImageSurface& surface) {
    blitSurfaceBand(surface, 0, surface.height, surface.width);
}

// Copies rows `top` to `top + height` of the surface to the top-left corner of the back buffer,
// whatever `top` is. With top 480, height 480 and width 640 the source rectangle is {0, 480, 640,
// 960}, and it lands at (0, 0).
void DirectGraphics::blitSurfaceBand(const material::ImageSurface& surface, std::int32_t top,
                                     std::int32_t height, std::int32_t width) {
    if (!surface.surface || backBuffer == nullptr) {
        return;
    }
    // All or nothing, as the copy was: a picture that does not fit shows nothing.
    static_cast<void>(
        device->copyRects(*surface.surface, {0, top, width, top + height}, *backBuffer, {0, 0}));
}

} // namespace llib::dxt
