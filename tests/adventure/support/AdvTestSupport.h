#pragma once

#include "adventure/port/GlyphSource.h"
#include "adventure/port/Graphics.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace advtest {

// The headless drawing device shared by the story engine's tests.
lae::adv::port::Device* device();

// A drawing context on the shared device; tests read its sprite queue.
struct Graphics : llib::dxt::DirectGraphics {
    Graphics() : llib::dxt::DirectGraphics(::advtest::device()) {}
};

// A w x h picture of one colour.
std::unique_ptr<lae::adv::port::Texture> picture(std::int32_t w, std::int32_t h,
                                                 std::uint32_t argb = 0xFFFFFFFF);

// The bytes of a w x h PNG file of one colour.
std::string pngBytes(std::int32_t w, std::int32_t h, std::uint32_t argb = 0xFF336699);

// Fixed metrics: every character advances by the font height, the line is
// the font height high with the baseline 3 rows above its bottom, and every
// visible character is a 2x2 box of levels {16, 8 / 4, 0} whose top-left is
// one pixel right of the pen on the line's top row. Blanks have no box.
class FakeGlyphSource final : public lae::adv::port::GlyphSource {
public:
    lae::adv::port::LineMetrics metrics(const lae::adv::port::FontSpec& font) override;
    lae::adv::port::Glyph glyph(const lae::adv::port::FontSpec& font, char16_t c) override;
    int glyphCalls = 0;
};

} // namespace advtest

#include "adventure/port/SoundSource.h"
#include "sound/ISound.h"

#include <map>
#include <string>
#include <vector>

namespace advtest {

// A sound that records what is asked of it.
class FakeSound final : public llib::sound::AbstractSound {
public:
    bool read(llib::sound::LDirectAudio*, const char16_t*, std::uint32_t) override { return true; }
    bool read(llib::sound::LDirectAudio*, const char*, std::uint32_t) override { return true; }
    bool isPlaying() override { return playing; }
    void setVolume(std::int32_t v) override { volume = v; }
    void setPan(std::int32_t p) override { pan = p; }
    bool play(bool looping) override {
        playing = true;
        loop = looping;
        ++plays;
        return true;
    }
    bool pause() override { return true; }
    bool stop() override {
        playing = false;
        ++stops;
        return true;
    }
    void release() override {}

    bool playing = false;
    int plays = 0;
    int stops = 0;
};

// Hands out one FakeSound per path; refuses what the manager refuses.
class FakeSoundSource final : public lae::adv::port::SoundSource {
public:
    llib::sound::ISound* getBGM(const llib::LString& path) override;
    llib::sound::ISound* getSE(const llib::LString& path) override;
    FakeSound* sound(const std::u16string& path) {
        return sounds.count(path) ? &sounds[path] : nullptr;
    }

    std::vector<std::u16string> requests;
    std::map<std::u16string, FakeSound> sounds;

private:
    llib::sound::ISound* give(const llib::LString& path, bool music);
};

} // namespace advtest
