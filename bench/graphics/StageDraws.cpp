/*
 * Draws the shared stage scene through the software device and through the drawing context, and
 * supplies the scene and the frame comparison that go with them. Each stage uploads its pictures
 * once in its constructor, so drawFrame only issues draws: background, tiles, sprites, glows, then
 * HUD, closed by a present. That order decides what covers what and has to stay the same in every
 * stage, or their frames can no longer be compared. frame() then gives a view straight into the
 * device's back buffer.
 */
#include "bench/graphics/StageDraws.h"

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/ImageSurface.h"
#include "framework/graphics/Texture.h"
#include "platform/graphics/SoftwareDevice.h"
#include "platform/graphics/Sprite.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bench {
namespace {

using namespace platform::gfx;
using llib::dxt::DirectGraphics;
using llib::dxt::material::Texture;

std::unique_ptr<Surface> upload(Device& device, const Picture& p, bool image = false) {
    auto surface = image ? device.createImageSurface(p.width, p.height)
                         : device.createTexture(p.width, p.height);
    // Copied row by row because the surface has a pitch of its own, which need not equal the
    // picture's width times four.
    for (int y = 0; y < p.height; ++y) {
        std::memcpy(surface->row(y), p.pixels.data() + std::size_t(y) * p.width,
                    std::size_t(p.width) * 4);
    }
    return surface;
}

// Surface pitch is in bytes and FrameView counts pixels, hence the division by 4. The view owns
// nothing and must not outlive the surface.
FrameView view(const Surface& s) {
    return {s.row(0), static_cast<int>(s.pitch() / 4)};
}

} // namespace

const StageScene& stageScene() {
    // Built on the first call and kept to the end of the program, so all stages draw from one
    // identical scene. A stage constructor makes that first call, which keeps the building out of
    // drawFrame.
    static const StageScene s = makeStageScene();
    return s;
}

int largestChannelDifference(FrameView a, FrameView b) {
    int worst = 0;
    // Shifts 0, 8 and 16 pick blue, green and red; alpha is left out. Pixels 0xFF102030 and
    // 0x00132030 therefore differ by 3, and 0 means that all colours match.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                const int ca = int(a.at(x, y) >> shift & 255), cb = int(b.at(x, y) >> shift & 255);
                worst = std::max(worst, std::abs(ca - cb));
            }
    return worst;
}

// Members are destroyed in reverse order, so the surfaces go before the device that created them.
struct DeviceStage::Resources {
    SoftwareDevice device;
    std::unique_ptr<Surface> background, tiles, sprites, glow, hud;
};

DeviceStage::DeviceStage(bool parallel) : r_(std::make_unique<Resources>()) {
    r_->device.setParallelLanding(parallel);
    const StageScene& s = stageScene();
    r_->background = upload(r_->device, s.background, true);
    r_->tiles = upload(r_->device, s.tiles);
    r_->sprites = upload(r_->device, s.sprites);
    r_->glow = upload(r_->device, s.glow);
    r_->hud = upload(r_->device, s.hud);
}

DeviceStage::~DeviceStage() = default;

void DeviceStage::drawFrame() {
    const StageScene& s = stageScene();
    Device& device = r_->device;
    Surface& bb = *device.getBackBuffer();
    static_cast<void>(device.copyRects(*r_->background, r_->background->bounds(), bb, {0, 0}));
    auto sprite = device.createSprite();
    auto cell = [&](const Surface& sheet, const Placed& d, int size, int columns) {
        // The cell's source rectangle in the sheet: index 10 of 8 columns starts at left = 2 *
        // size, top = size.
        const int left = (d.index % columns) * size, top = (d.index / columns) * size;
        sprite->draw(sheet, {left, top, left + size, top + size}, {1, 1}, {0, 0}, 0,
                     {float(d.x), float(d.y)}, 0xFFFFFFFFu);
    };
    sprite->begin();
    for (const auto& d : s.tileDraws)
        cell(*r_->tiles, d, kTile, 8);
    for (const auto& d : s.spriteDraws)
        cell(*r_->sprites, d, kSprite, 8);
    // The batch is closed before the glow quads and a second one opened for the HUD, which keeps
    // the glows above the sprites and below the HUD.
    sprite->end();
    for (const auto& d : s.glowDraws) {
        Quad q;
        // Bit 0 of i picks left or right and bit 1 top or bottom, so the corners run top left, top
        // right, bottom left, bottom right, with u and v spanning the whole texture.
        for (int i = 0; i < 4; ++i) {
            q[i].x = float(d.x + (i & 1) * kSprite);
            q[i].y = float(d.y + (i >> 1) * kSprite);
            q[i].u = float(i & 1);
            q[i].v = float(i >> 1);
        }
        device.drawQuad(r_->glow.get(), q, BlendPreset::Add);
    }
    sprite->begin();
    for (const auto& d : s.hudDraws)
        cell(*r_->hud, d, kHud, 8);
    sprite->end();
    // The frame ends as the game's do, with a present (no window here):
    // the draws the device holds back land inside the measured time.
    static_cast<void>(device.present());
}

FrameView DeviceStage::frame() const {
    return view(r_->device.backBuffer());
}

// The context is built from the device's address, so the device has to be declared first.
struct ContextStage::Resources {
    SoftwareDevice device;
    DirectGraphics graphics{&device};
    llib::dxt::material::ImageSurface background;
    Texture tiles, sprites, glow, hud;
};

namespace {

// A texture cut into cells of `size` (the loaders' grid, set by hand here).
void cells(Device& device, Texture& t, const Picture& p, int size) {
    static_cast<void>(t.createFromPixels(&device, p.width, p.height, p.pixels.data()));
    t.cellWidth = t.cellHeight = size;
    // Whole cells only: a remainder narrower than `size` at the right or bottom edge is not
    // counted.
    t.columns = p.width / size;
    t.rows = p.height / size;
    t.frameCount = t.columns * t.rows;
}

// The cell to draw is state of the texture, not an argument of drawSprite, so all three fields are
// set anew before each call. With 8 columns, index 10 gives column 2, row 1.
void drawCell(DirectGraphics& g, Texture& t, const Placed& d) {
    t.currentFrame = d.index;
    t.cellColumn = d.index % t.columns;
    t.cellRow = d.index / t.columns;
    g.drawSprite(&t, 0, d.x, d.y, 1.0f, 1.0f, t.cellWidth >> 1, t.cellHeight >> 1, 0xFFFFFFFFu);
}

} // namespace

ContextStage::ContextStage() : r_(std::make_unique<Resources>()) {
    const StageScene& s = stageScene();
    // The surface is assigned directly instead of being loaded, so the size fields beside it are
    // filled in by hand.
    r_->background.width = s.background.width;
    r_->background.height = s.background.height;
    r_->background.surface = upload(r_->device, s.background, true);
    cells(r_->device, r_->tiles, s.tiles, kTile);
    cells(r_->device, r_->sprites, s.sprites, kSprite);
    // The glow is not cut into cells, because each draw queues the picture whole.
    static_cast<void>(
        r_->glow.createFromPixels(&r_->device, s.glow.width, s.glow.height, s.glow.pixels.data()));
    cells(r_->device, r_->hud, s.hud, kHud);
}

ContextStage::~ContextStage() = default;

void ContextStage::drawFrame() {
    const StageScene& s = stageScene();
    DirectGraphics& g = r_->graphics;
    g.centred = false;
    g.blitSurface(r_->background);
    g.startSprite();
    for (const auto& d : s.tileDraws)
        drawCell(g, r_->tiles, d);
    for (const auto& d : s.spriteDraws)
        drawCell(g, r_->sprites, d);
    g.endSprite();
    for (const auto& d : s.glowDraws)
        g.queueQuad(&r_->glow, d.x, d.y);
    // The queued glows are flushed before the HUD's batch starts; a later flush would put them
    // over the HUD.
    g.flushQuads(false);
    g.startSprite();
    for (const auto& d : s.hudDraws)
        drawCell(g, r_->hud, d);
    g.endSprite();
    static_cast<void>(r_->device.present());
}

FrameView ContextStage::frame() const {
    return view(r_->device.backBuffer());
}

} // namespace bench
