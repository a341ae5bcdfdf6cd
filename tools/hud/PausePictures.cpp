#include "tools/hud/HudCanvas.h"
#include "tools/hud/HudPictures.h"

namespace hud {

namespace {

// The panel slides up over the stage: translucent, with the scroll row
// around y 205, the explanation area at (120, 310) 560 x 200, and the two
// choices at (300, 551) and (530, 551).
bool panel(const std::filesystem::path& root) {
    Surface s(800, 600);
    fillRect(s, 20, 20, 760, 560, 0xC0101828u);
    frameRect(s, 20, 20, 760, 560, 3, 0xFFD0B070u);
    centredText(s, "PAUSE", 400, 70, 6, 0xFFFFFFFFu);
    frameRect(s, 220, 160, 360, 90, 2, 0xFF707890u);  // the scroll row
    frameRect(s, 116, 306, 568, 208, 2, 0xFF707890u); // the explanation area
    centredText(s, "TITLE", 300, 551, 3, 0xFFF0E0B0u);
    centredText(s, "RESUME", 530, 551, 3, 0xFFF0E0B0u);
    return write(s, root, "image/pause.ltx");
}

// A ring with a notch, so that its turning shows.
bool icon(const std::filesystem::path& root) {
    Surface s(64, 64);
    disc(s, 32, 32, 31, 3, 0xFFFFE060u);
    fillRect(s, 29, 0, 6, 10, 0xFFFF6040u);
    return write(s, root, "image/icon_pause.ltx");
}

struct Scroll {
    const char* picture;
    const char* explanation;
    const char* letter;
    const char* title;
    const char* text;
    std::uint32_t colour;
};

constexpr Scroll kScrolls[] = {
    {"image/makimono_mitibiki.ltx", "image/explanation_mitibi.ltx", "M", "MITIBIKI NO SHO",
     "THE GUIDING SCROLL", 0xFF60C0FFu},
    {"image/makimono_renge.ltx", "image/explanation_renge.ltx", "R", "RENGE NO SHO",
     "SKILL N  ATTACK WITH SKILL", 0xFFFF80A0u},
    {"image/makimono_tenge.ltx", "image/explanation_tenge.ltx", "T", "TENGE NO SHO",
     "SKILL JN  SKILL IN THE AIR", 0xFFA0FF80u},
};

// Two 64 x 64 looks side by side: normal, then selected (brighter, framed).
bool scroll(const std::filesystem::path& root, const Scroll& k) {
    Surface s(128, 64);
    for (std::int32_t look = 0; look < 2; ++look) {
        const std::int32_t x = 64 * look;
        fillRect(s, x + 12, 8, 40, 48, look ? 0xFFF8F0D8u : 0xFFB0A890u);
        fillRect(s, x + 8, 6, 48, 6, 0xFF804020u);
        fillRect(s, x + 8, 52, 48, 6, 0xFF804020u);
        centredText(s, k.letter, x + 32, 32, 4, k.colour);
        if (look) {
            frameRect(s, x, 0, 64, 64, 2, 0xFFFFFF80u);
        }
    }
    return write(s, root, k.picture);
}

bool explanation(const std::filesystem::path& root, const Scroll& k) {
    Surface s(560, 200);
    fillRect(s, 0, 0, 560, 200, 0xE0202838u);
    s.setPixel(0, 0, 0u);
    drawText(s, k.title, 20, 30, 4, k.colour);
    drawText(s, k.text, 20, 110, 2, 0xFFFFFFFFu);
    return write(s, root, k.explanation);
}

} // namespace

bool writePausePictures(const std::filesystem::path& root) {
    bool ok = panel(root) && icon(root);
    for (const Scroll& k : kScrolls) {
        ok &= scroll(root, k) && explanation(root, k);
    }
    return ok;
}

} // namespace hud
