/*
 * Supplies what the full-screen transitions share: colour, drawing, band building and progress
 * counting. A subclass describes its frame in collect(); rectangles() filters that list, and both
 * draw paths stretch the texture over what remains. Drawing reads progress without advancing it,
 * so a frame can be drawn repeatedly between updates.
 */
#include "adventure/effect/ShiftEffect.h"

namespace lae::adv::effect {

ShiftEffect::ShiftEffect(bool in) {
    this->in = in;
    color.clear();
}

void ShiftEffect::init(port::Device* device, const llib::awt::Color& c) {
    auto own = port::colorTexture(device, 1, 1, c.toARGB());
    if (ownsTexture) {
        delete texture;
    }
    // The new texture is made before the old one is deleted, and ownership passes from the smart
    // pointer to the flag read by the destructor.
    texture = own.release();
    ownsTexture = true;
}

void ShiftEffect::setColor(const llib::awt::Color& c) {
    color = llib::awt::Color(c.red, c.green, c.blue, c.alpha);
}

std::vector<EffectRect> ShiftEffect::rectangles() const {
    std::vector<EffectRect> out;
    collect(out);
    // Subclasses may therefore emit bands that have not started or have shrunk away without
    // testing each one.
    std::erase_if(out, [](const EffectRect& r) { return r.w <= 0 || r.h <= 0; });
    return out;
}

void ShiftEffect::draw(port::DirectGraphics& graphics) {
    if (texture == nullptr) {
        return;
    }
    for (const EffectRect& r : rectangles()) {
        port::drawSprite(graphics, texture, r.x, r.y, static_cast<float>(r.w),
                         static_cast<float>(r.h), r.argb);
    }
}

void ShiftEffect::queueDraw(port::DirectGraphics& graphics) {
    if (texture == nullptr) {
        return;
    }
    for (const EffectRect& r : rectangles()) {
        port::queueSprite(graphics, texture, r.x, r.y, static_cast<float>(r.w),
                          static_cast<float>(r.h), r.argb);
    }
}

std::uint32_t ShiftEffect::withAlpha(std::int32_t alpha) const {
    // Only the low eight bits of alpha are kept, so callers must stay within 0-255; the colour's
    // own alpha is replaced.
    return (static_cast<std::uint32_t>(alpha) & 0xFFu) << 24 | (color.toARGB() & 0x00FFFFFFu);
}

void ShiftEffect::band(std::vector<EffectRect>& out, bool vertical, std::int32_t from,
                       std::int32_t to, std::uint32_t argb) const {
    if (vertical) {
        out.push_back({0, from, width, to - from, argb});
    } else {
        out.push_back({from, 0, to - from, height, argb});
    }
}

bool ShiftEffect::count(std::int32_t limit, std::int32_t step, bool skip) {
    // Overshoot is clamped and finishes in the same update: limit 32 with step 5 gives 30, then 35
    // cut to 32 and done. A skip jumps straight to the limit.
    if (progress < limit) {
        progress += step;
    }
    if (skip || progress > limit) {
        progress = limit;
    }
    if (progress == limit) {
        done = true;
    }
    return done;
}

} // namespace lae::adv::effect
