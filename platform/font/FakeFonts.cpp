/*
 * Serves fonts from hand-set glyph tables: open() logs the request, then returns a face holding
 * its own copy of the metrics and glyphs as they stand, so later edits to the backend reach only
 * faces opened afterwards.
 */
#include "platform/font/FakeFonts.h"

namespace platform::font {
namespace {

class FakeFace final : public FontFace {
public:
    FakeFace(LineMetrics metrics, std::map<char16_t, Glyph> glyphs)
        : metrics_(metrics), glyphs_(std::move(glyphs)) {}
    LineMetrics metrics() const override { return metrics_; }
    std::optional<Glyph> glyph(char16_t unit) override {
        const auto it = glyphs_.find(unit);
        return it == glyphs_.end() ? std::nullopt : std::optional<Glyph>(it->second);
    }

private:
    LineMetrics metrics_;
    std::map<char16_t, Glyph> glyphs_;
};

} // namespace

std::unique_ptr<FontFace> FakeFontBackend::open(const FontDesc& desc) {
    // Logged before the failure check, so a refused request is recorded too.
    opened.push_back(desc);
    if (failOpen) {
        return nullptr;
    }
    return std::make_unique<FakeFace>(metrics, glyphs);
}

Glyph FakeFontBackend::solid(std::int32_t advance, std::int32_t w, std::int32_t h,
                             std::int32_t originX, std::int32_t originY, std::uint8_t level) {
    // Pitch equals w, so rows are packed: 3 x 2 gives 6 levels.
    Glyph g{advance, w, h, originX, originY, w, {}};
    g.levels.assign(static_cast<std::size_t>(w) * h, level);
    return g;
}

} // namespace platform::font
