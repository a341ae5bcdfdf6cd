#include "tests/adventure/support/AdvTestSupport.h"

#include "platform/graphics/SoftwareDevice.h"
#include "platform/image/PngEncoder.h"

namespace advtest {

using namespace lae::adv;

port::Device* device() {
    // Built on the first call and kept until the program ends; callers borrow the pointer and must
    // not delete it.
    static platform::gfx::SoftwareDevice software;
    return &software;
}

std::unique_ptr<port::Texture> picture(std::int32_t w, std::int32_t h, std::uint32_t argb) {
    return port::colorTexture(device(), w, h, argb);
}

std::string pngBytes(std::int32_t w, std::int32_t h, std::uint32_t argb) {
    platform::image::DecodedImage image;
    image.width = w;
    image.height = h;
    // Both factors are widened first, so the product is not computed in 32 bits.
    image.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), argb);
    const std::vector<std::uint8_t> bytes = platform::image::encodePng(image);
    return std::string(bytes.begin(), bytes.end());
}

port::LineMetrics FakeGlyphSource::metrics(const port::FontSpec& font) {
    // For a height of 20 the baseline lies at 17, the same value glyph uses as originY.
    return {font.height, font.height - 3};
}

port::Glyph FakeGlyphSource::glyph(const port::FontSpec& font, char16_t c) {
    // Counted before the blank check, so blanks are included.
    ++glyphCalls;
    port::Glyph g;
    g.advance = font.height;
    if (c == u' ' || c == u'　') {
        return g;
    }
    g.boxW = 2;
    g.boxH = 2;
    g.originX = 1;
    g.originY = font.height - 3;
    g.pitch = 4;
    // Two rows of pitch 4: 16, 8 and two padding bytes, then 4, 0 and two more.
    g.levels = {16, 8, 0, 0, 4, 0, 0, 0};
    return g;
}

} // namespace advtest

namespace advtest {

// The path is recorded even when it is refused. A repeated path gets the same sound, and map
// entries do not move, so pointers handed out hold until the map is cleared.
llib::sound::ISound* FakeSoundSource::give(const llib::LString& path, bool music) {
    requests.push_back(path);
    if (!path.endsWith("wav") && !path.endsWith("ogg") && !(music && path.endsWith("mid"))) {
        return nullptr;
    }
    return &sounds[path];
}

llib::sound::ISound* FakeSoundSource::getBGM(const llib::LString& path) {
    return give(path, true);
}
llib::sound::ISound* FakeSoundSource::getSE(const llib::LString& path) {
    return give(path, false);
}

} // namespace advtest
