#pragma once

#include "adventure/effect/IEffect.h"

#include <array>
#include <cstdint>

namespace lae::adv::effect {

// An effect on one picture (`texture`, not owned), drawn in its place.
class DirectEffect : public IEffect {
public:
    // One frame; true when finished.
    virtual bool update(bool skip) = 0;
    // Draws the picture at once at (x, y) through the open sprite batch.
    virtual void draw(port::DirectGraphics& graphics, std::int32_t x, std::int32_t y);
    // Queues the same draw.
    virtual void queueDraw(port::DirectGraphics& graphics, std::int32_t x, std::int32_t y);

protected:
    // Where the picture goes for a draw at (x, y).
    virtual void place(std::int32_t& x, std::int32_t& y) const { (void)x, (void)y; }
};

// Fades the picture in (in true) or out by `speed` alpha steps per update.
class DirectAlphaBlend final : public DirectEffect {
public:
    DirectAlphaBlend(bool in, std::int32_t speed);
    bool update(bool skip) override;

    std::int32_t speed;
};

// Shakes the picture through eight offsets per round, `repeats` rounds. A
// negative count never ends by itself: `done` is set at once and its owner
// decides when to drop it. Skip requests never hurry a shake.
class ShakeDirectEffect final : public DirectEffect {
public:
    ShakeDirectEffect(std::int32_t amplitude, std::int32_t repeats);
    bool update(bool skip) override;

    std::int32_t amplitude;
    std::int32_t repeats;
    static constexpr std::array<std::int32_t, 8> offsetsX{0, -1, 1, -1, 0, 1, -1, 1};
    static constexpr std::array<std::int32_t, 8> offsetsY{1, -1, 0, 1, -1, 1, 0, -1};

protected:
    void place(std::int32_t& x, std::int32_t& y) const override;
};

} // namespace lae::adv::effect
