#pragma once

// The typical stage frame drawn three ways onto an 800x600 frame: through
// the software device directly, through the game's drawing context (the
// path every scene takes), and with pixman, the anchor the device's speed is
// judged against. Each draws the same list of bench/graphics/StageScene.h.
#include "bench/graphics/StageScene.h"

#include <cstdint>
#include <memory>

namespace platform::gfx {
class SoftwareDevice;
class Surface;
} // namespace platform::gfx

namespace bench {

const StageScene& stageScene();

// An 800x600 frame read back after a draw: 0xAARRGGBB rows, pitch in pixels.
struct FrameView {
    const std::uint32_t* pixels;
    int pitch;
    std::uint32_t at(int x, int y) const { return pixels[y * pitch + x]; }
};

// The largest difference of any colour channel between two frames.
int largestChannelDifference(FrameView a, FrameView b);

// Background by a raw surface copy, tiles, sprites and HUD through the
// device's sprite batch, glows as additive quads (black where empty).
// `parallel` false lands the frame on the calling thread alone.
class DeviceStage final {
public:
    explicit DeviceStage(bool parallel = true);
    ~DeviceStage();
    void drawFrame();
    FrameView frame() const;

private:
    struct Resources;
    std::unique_ptr<Resources> r_;
};

// The same frame the way a scene draws it: DirectGraphics::blitSurface,
// startSprite / drawSprite / endSprite on cell textures, the glows through
// the quad queue (queueQuad, flushQuads).
class ContextStage final {
public:
    ContextStage();
    ~ContextStage();
    void drawFrame();
    FrameView frame() const;

private:
    struct Resources;
    std::unique_ptr<Resources> r_;
};

// The frame drawn by pixman on premultiplied copies of the pictures: SRC for
// the background, OVER for cells, ADD for the glows.
class PixmanStage final {
public:
    PixmanStage();
    ~PixmanStage();
    void drawFrame();
    FrameView frame() const;

private:
    struct Resources;
    std::unique_ptr<Resources> r_;
};

} // namespace bench
