// The stage frame drawn by pixman: the anchor our device is measured against.
#include "bench/graphics/StageDraws.h"

#include <pixman.h>
#include <vector>

namespace bench {
namespace {

// (c x a + 127) / 255 per colour channel: the premultiplied form pixman reads.
std::vector<std::uint32_t> premultiplied(const Picture& p) {
    std::vector<std::uint32_t> out(p.pixels.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint32_t c = p.pixels[i], a = c >> 24;
        // With a = 128, a channel of 255 becomes (32640 + 127) / 255 = 128 and one of 64 becomes
        // 32. A result never exceeds a, as premultiplied pixels require.
        auto m = [a](std::uint32_t v) { return (v * a + 127) / 255; };
        out[i] = a << 24 | m(c >> 16 & 255) << 16 | m(c >> 8 & 255) << 8 | m(c & 255);
    }
    return out;
}

} // namespace

// The vectors own the pixels and the pixman images only point into them, so no vector may be
// resized or replaced once its image has been made.
struct PixmanStage::Resources {
    struct Image {
        std::vector<std::uint32_t> pixels;
        pixman_image_t* image = nullptr;
    };
    std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(kWidth * kHeight, 0xFF000000u);
    pixman_image_t* target = nullptr;
    Image background, tiles, sprites, glow, hud;

    void make(Image& i, const Picture& p) {
        i.pixels = premultiplied(p);
        // pixman takes the row stride in bytes, hence four times the width.
        i.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, p.width, p.height, i.pixels.data(),
                                           p.width * 4);
    }
    // The images are released in the destructor's body, which runs before the vectors they point
    // into are freed.
    ~Resources() {
        for (Image* i : {&background, &tiles, &sprites, &glow, &hud})
            pixman_image_unref(i->image);
        pixman_image_unref(target);
    }
};

PixmanStage::PixmanStage() : r_(std::make_unique<Resources>()) {
    const StageScene& s = stageScene();
    r_->target =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, r_->frame.data(), kWidth * 4);
    r_->make(r_->background, s.background);
    r_->make(r_->tiles, s.tiles);
    r_->make(r_->sprites, s.sprites);
    r_->make(r_->glow, s.glow);
    r_->make(r_->hud, s.hud);
}

PixmanStage::~PixmanStage() = default;

void PixmanStage::drawFrame() {
    const StageScene& s = stageScene();
    pixman_image_t* dst = r_->target;
    // SRC overwrites the whole frame, alpha included, so nothing of the previous frame remains and
    // no clear is needed.
    pixman_image_composite32(PIXMAN_OP_SRC, r_->background.image, nullptr, dst, 0, 0, 0, 0, 0, 0,
                             kWidth, kHeight);
    // Cells are numbered row by row: with 8 columns, index 10 is column 2 of row 1, read from (2 *
    // size, size).
    auto cell = [&](pixman_image_t* sheet, const Placed& d, int size, int columns) {
        pixman_image_composite32(PIXMAN_OP_OVER, sheet, nullptr, dst, (d.index % columns) * size,
                                 (d.index / columns) * size, 0, 0, d.x, d.y, size, size);
    };
    for (const auto& d : s.tileDraws)
        cell(r_->tiles.image, d, kTile, 8);
    for (const auto& d : s.spriteDraws)
        cell(r_->sprites.image, d, kSprite, 8);
    // The glows go after the sprites and before the HUD, so they brighten the former and not the
    // latter; ADD clamps each channel at 255.
    for (const auto& d : s.glowDraws)
        pixman_image_composite32(PIXMAN_OP_ADD, r_->glow.image, nullptr, dst, 0, 0, 0, 0, d.x, d.y,
                                 kSprite, kSprite);
    for (const auto& d : s.hudDraws)
        cell(r_->hud.image, d, kHud, 8);
}

FrameView PixmanStage::frame() const {
    return {r_->frame.data(), kWidth};
}

} // namespace bench
