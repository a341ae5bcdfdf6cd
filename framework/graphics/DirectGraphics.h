#pragma once

#include "foundation/string/LString.h"
#include "framework/graphics/LFont.h"
#include "platform/graphics/Device.h"
#include "platform/graphics/Sprite.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace llib::dxt {

namespace material {
class Texture;
struct ImageSurface;
} // namespace material

// A queued sprite draw: the texture's flips and alpha when queued, not its
// frame (the cell drawn is the texture's at the flush).
struct SpriteDrawRecord {
    material::Texture* texture;
    bool flipHorizontal;
    bool flipVertical;
    std::int32_t alpha;
    std::int32_t x;
    std::int32_t y;
    float scaleX;
    float scaleY;
    std::int32_t angle;
    std::int32_t centreX;
    std::int32_t centreY;
    std::uint32_t colour;
    bool centred;
};

struct QuadDrawRecord {
    material::Texture* texture;
    bool flipHorizontal;
    bool flipVertical;
    std::int32_t alpha;
    float x;
    float y;
    float scaleX;
    float scaleY;
    float sine;
    float cosine;
    std::int32_t blendMode;
    bool centred;
};

// One line of rasterised text: width x height ARGB values, row-major.
struct TextLine {
    std::vector<std::uint32_t> pixels;
    std::int32_t byteCount = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The drawing context handed to every scene's draw: immediate sprites in a
// batch, queued sprites, textured quads with blend modes, and raw surface
// copies to the back buffer. Main thread only, between begin and end of scene.
class DirectGraphics {
public:
    static constexpr std::int32_t BLEND_ALPHA = 0xAAAAAB;
    static constexpr std::int32_t BLEND_ALPHA_POINT = 0xAAAAAC;
    static constexpr std::int32_t BLEND_ADD = 0xAAAAAD;
    static constexpr std::int32_t BLEND_SUBTRACT = 0xAAAAAE;

    explicit DirectGraphics(platform::gfx::Device* device);
    ~DirectGraphics();
    DirectGraphics(const DirectGraphics&) = delete;
    DirectGraphics& operator=(const DirectGraphics&) = delete;

    void setOwnerSize();
    void setFont(const awt::LFont& f);

    void startSprite();
    void endSprite();
    // SpriteNotBeginException outside a batch, NullPointerException for no texture.
    void drawSprite(material::Texture* texture, std::int32_t angle, std::int32_t x, std::int32_t y,
                    float scaleX, float scaleY, std::int32_t centreX, std::int32_t centreY,
                    std::uint32_t colour);
    // Convenience forms: centre half the cell, colour white.
    void drawSprite(material::Texture* texture, std::int32_t x, std::int32_t y);
    void drawSprite(material::Texture* texture, std::int32_t x, std::int32_t y, float scale);
    void drawSprite(material::Texture* texture, std::int32_t x, std::int32_t y, float scaleX,
                    float scaleY);
    void drawSprite(material::Texture* texture, float scaleX, float scaleY);
    void drawRotatedSprite(material::Texture* texture, std::int32_t angle, std::int32_t x,
                           std::int32_t y);
    void drawRotatedSprite(material::Texture* texture, std::int32_t angle, std::int32_t x,
                           std::int32_t y, float scale);

    void queueSprite(material::Texture* texture, std::int32_t x, std::int32_t y, float scaleX,
                     float scaleY, std::int32_t centreX, std::int32_t centreY,
                     std::uint32_t colour);
    void queueSprite(material::Texture* texture, std::int32_t x, std::int32_t y);
    void queueScaledSprite(material::Texture* texture, std::int32_t x, std::int32_t y, float scaleX,
                           float scaleY);
    void flushSprites();

    void setBlendMode(std::int32_t mode);
    void drawQuad(material::Texture* texture, std::int32_t mode, std::int32_t x, std::int32_t y,
                  float scaleX, float scaleY, std::int32_t angle);
    void drawQuad(material::Texture* texture, std::int32_t mode, std::int32_t x, std::int32_t y,
                  float scale, std::int32_t angle);
    void queueQuad(material::Texture* texture, std::int32_t angle, std::int32_t x, std::int32_t y,
                   float scaleX, float scaleY, std::int32_t mode);
    void queueQuad(material::Texture* texture, std::int32_t angle, std::int32_t x, std::int32_t y,
                   float scale, std::int32_t mode);
    void queueQuad(material::Texture* texture, std::int32_t x, std::int32_t y, float scaleX,
                   float scaleY);
    void queueQuad(material::Texture* texture, std::int32_t x, std::int32_t y, float scale);
    void queueQuad(material::Texture* texture, std::int32_t x, std::int32_t y);
    void flushQuads(bool discard);

    // Raw copies to the back buffer's top-left corner. A surface that does
    // not fit copies nothing.
    void blitSurface(const material::ImageSurface& surface);
    void blitSurfaceBand(const material::ImageSurface& surface, std::int32_t top,
                         std::int32_t height, std::int32_t width);

    // Text as a texture of anti-aliased glyphs in one colour; false (and the
    // texture untouched) for a colour with alpha 0.
    static bool drawAntiAliasingString(const awt::LFont& font, material::Texture& texture,
                                       platform::gfx::Device* device, const LString& text,
                                       std::uint32_t argb);
    static TextLine rasterizeLine(const awt::LFont& font, material::Texture& texture,
                                  const LString& line, std::uint32_t argb);

    bool spriteBegun = false;
    bool centred = false;
    std::int32_t ownerWidth = 0;
    std::int32_t ownerHeight = 0;
    awt::LFont font;
    platform::gfx::Device* device;
    std::unique_ptr<platform::gfx::Sprite> sprite;
    platform::gfx::Surface* backBuffer = nullptr;
    std::vector<SpriteDrawRecord> spriteQueue;
    std::vector<QuadDrawRecord> quadQueue;

private:
    void drawQuadNow(material::Texture* texture, float x, float y, float scaleX, float scaleY,
                     float sine, float cosine);

    platform::gfx::BlendPreset preset_ = platform::gfx::BlendPreset::AlphaLinear;
};

} // namespace llib::dxt
