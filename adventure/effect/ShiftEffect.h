#pragma once

#include "adventure/effect/IEffect.h"
#include "framework/awt/Color.h"

#include <cstdint>
#include <vector>

namespace lae::adv::effect {

// One rectangle of a transition's cover: the 1x1 texture stretched to w x h
// at (x, y), tinted with argb.
struct EffectRect {
    std::int32_t x;
    std::int32_t y;
    std::int32_t w;
    std::int32_t h;
    std::uint32_t argb;
    bool operator==(const EffectRect&) const = default;
};

// A full-screen cover in one colour that closes over the picture (in false)
// or opens to reveal it (in true). W x H is the screen, given by the layer.
class ShiftEffect : public IEffect {
public:
    ShiftEffect(bool in);

    // Makes and owns the effect's own 1x1 texture of the colour (users that
    // run through a layer get the layer's shared texture instead).
    virtual void init(port::Device* device, const llib::awt::Color& color);
    // IllegalArgumentException for a component outside 0-255.
    virtual void setColor(const llib::awt::Color& color);
    // One frame; true when finished.
    virtual bool update(bool skip) = 0;
    // Draws at once through the open sprite batch.
    virtual void draw(port::DirectGraphics& graphics);
    // Queues the same draws on the context's sprite queue.
    virtual void queueDraw(port::DirectGraphics& graphics);

    // The rectangles of the current frame, in drawing order. Empty and
    // inverted rectangles are left out: they cover nothing.
    std::vector<EffectRect> rectangles() const;

    std::int32_t width = 0;
    std::int32_t height = 0;
    llib::awt::Color color;

protected:
    virtual void collect(std::vector<EffectRect>& out) const = 0;

    // The solid cover's tint, and a soft-edge line's tint of the given alpha.
    std::uint32_t solid() const { return color.toARGB(); }
    std::uint32_t withAlpha(std::int32_t alpha) const;
    // A band across the transition axis: [from, to) along x (not vertical,
    // spanning the height) or along y (vertical, spanning the width).
    void band(std::vector<EffectRect>& out, bool vertical, std::int32_t from, std::int32_t to,
              std::uint32_t argb) const;
    // The counting rule shared by the band and soft-edge kinds.
    bool count(std::int32_t limit, std::int32_t step, bool skip);
};

} // namespace lae::adv::effect
