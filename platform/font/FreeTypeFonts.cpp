#include "platform/font/FreeTypeFonts.h"

#include "platform/text/TextCodec.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>

namespace platform::font {

struct FreeTypeFontBackend::Library {
    FT_Library handle = nullptr;
    // Our own fontconfig set-up, released with the backend (the library's
    // implicit global one would live until exit).
    FcConfig* config = nullptr;
};

namespace {

// The face's own ascent and descent in font units (its horizontal header,
// as FreeType reports them). For the Japanese gothic face they add up to
// the em, so a line of height h has an em of h pixels, as the original
// platform's fonts had.
std::pair<double, double> unscaledAscentDescent(FT_Face face) {
    if (face->ascender - face->descender > 0) {
        return {double(face->ascender), double(-face->descender)};
    }
    return {double(face->units_per_EM), 0.0};
}

class FreeTypeFace final : public FontFace {
public:
    FreeTypeFace(FT_Face face, const FontDesc& desc) : face_(face), desc_(desc) {
        const auto [ascent, descent] = unscaledAscentDescent(face);
        const double total = ascent + descent;
        // The line height is the requested height exactly; the em is sized so
        // that ascent + descent fill it, and the baseline row follows the
        // face's own proportion (FreeType's rounded metrics would make the
        // line a pixel taller).
        metrics_.height = desc.height;
        metrics_.ascent = static_cast<std::int32_t>(std::lround(desc.height * ascent / total));
        const double ppem = desc.height * face->units_per_EM / total;
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(std::max(1L, std::lround(ppem))));
        const bool faceBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        const bool faceItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        emboldenX_ = desc.weight >= 700 && !faceBold;
        oblique_ = desc.italic && !faceItalic;
    }
    ~FreeTypeFace() override { FT_Done_Face(face_); }

    LineMetrics metrics() const override { return metrics_; }

    std::optional<Glyph> glyph(char16_t unit) override {
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            return std::nullopt;
        }
        // A unit the face does not map draws nothing but keeps the advance
        // of the face's missing-glyph box, as a blank glyph.
        const FT_UInt index = FT_Get_Char_Index(face_, unit);
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
            return std::nullopt;
        }
        FT_GlyphSlot slot = face_->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (emboldenX_) {
                FT_GlyphSlot_Embolden(slot);
            }
            if (oblique_) {
                FT_GlyphSlot_Oblique(slot);
            }
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            return std::nullopt;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        Glyph g;
        g.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
        if (index == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 ||
            bitmap.rows == 0) {
            return g; // blank: advances only
        }
        g.boxWidth = static_cast<std::int32_t>(bitmap.width);
        g.boxHeight = static_cast<std::int32_t>(bitmap.rows);
        g.originX = slot->bitmap_left;
        g.originY = slot->bitmap_top;
        g.pitch = g.boxWidth;
        g.levels.resize(static_cast<std::size_t>(g.boxWidth) * g.boxHeight);
        for (std::int32_t y = 0; y < g.boxHeight; ++y) {
            const unsigned char* row =
                bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            for (std::int32_t x = 0; x < g.boxWidth; ++x) {
                g.levels[static_cast<std::size_t>(y) * g.pitch + x] = coverageToLevel(row[x]);
            }
        }
        return g;
    }

private:
    FT_Face face_;
    FontDesc desc_;
    LineMetrics metrics_;
    bool emboldenX_ = false;
    bool oblique_ = false;
};

int fontconfigWeight(std::int32_t weight) {
    return weight <= 300 ? FC_WEIGHT_LIGHT : weight >= 700 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
}

} // namespace

FreeTypeFontBackend::FreeTypeFontBackend() : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->handle) != 0) {
        library_->handle = nullptr;
    }
    library_->config = FcInitLoadConfigAndFonts();
}

FreeTypeFontBackend::~FreeTypeFontBackend() {
    if (library_->handle != nullptr) {
        FT_Done_FreeType(library_->handle);
    }
    if (library_->config != nullptr) {
        FcConfigDestroy(library_->config);
    }
}

std::pair<std::string, int> FreeTypeFontBackend::match(const FontDesc& desc) const {
    FcPattern* pattern = FcPatternCreate();
    const std::string family = utf16ToUtf8(desc.faceName);
    if (!family.empty() && family != "default") {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcLangSet* lang = FcLangSetCreate();
    FcLangSetAdd(lang, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, lang);
    FcLangSetDestroy(lang);
    FcPatternAddInteger(pattern, FC_WEIGHT, fontconfigWeight(desc.weight));
    FcPatternAddInteger(pattern, FC_SLANT, desc.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(library_->config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(library_->config, pattern, &result);
    std::pair<std::string, int> out{"", 0};
    FcChar8* file = nullptr;
    if (found != nullptr && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        out.first = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(found, FC_INDEX, 0, &out.second);
    }
    if (found != nullptr) {
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pattern);
    return out;
}

std::unique_ptr<FontFace> FreeTypeFontBackend::open(const FontDesc& desc) {
    if (library_->handle == nullptr || desc.height <= 0) {
        return nullptr;
    }
    // The asked face first, then any Japanese face, as the original platform
    // fell back to a default font.
    for (const FontDesc& attempt : {desc, FontDesc{desc.height, desc.weight, desc.italic, u""}}) {
        const auto [path, index] = match(attempt);
        FT_Face face = nullptr;
        if (!path.empty() && FT_New_Face(library_->handle, path.c_str(), index, &face) == 0) {
            if (FT_IS_SCALABLE(face)) {
                return std::make_unique<FreeTypeFace>(face, desc);
            }
            FT_Done_Face(face);
        }
    }
    return nullptr;
}

} // namespace platform::font
