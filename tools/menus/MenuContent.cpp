// Writes the pictures of the title menu and the configuration screen into
// the content directory given as the only argument.
#include "tools/common/ContentRoot.h"
#include "tools/common/PictureContainer.h"
#include "tools/common/PixelFont.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using platform::gfx::Surface;

constexpr std::uint32_t kNormalText = 0xFFB8B8C8;
constexpr std::uint32_t kSelectedText = 0xFFFFF0A0;
constexpr std::uint32_t kSelectedBar = 0x60FF8040;

std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::int32_t t, std::int32_t range) {
    std::uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::int32_t ca = static_cast<std::int32_t>((a >> shift) & 0xFF);
        const std::int32_t cb = static_cast<std::int32_t>((b >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(ca + (cb - ca) * t / range) << shift;
    }
    return out;
}

// An opaque 800 x 600 screen: a vertical gradient with a heading.
void background(Surface& s, std::uint32_t top, std::uint32_t bottom, const char* heading,
                std::int32_t headingY, std::int32_t scale) {
    for (std::int32_t y = 0; y < s.height(); ++y) {
        const std::uint32_t c = mix(top, bottom, y, s.height() - 1);
        for (std::int32_t x = 0; x < s.width(); ++x) {
            s.setPixel(x, y, c);
        }
    }
    const std::int32_t x = (s.width() - tools::textWidth(heading, scale)) / 2;
    tools::drawText(s, heading, x + scale, headingY + scale, scale, 0xFF000000);
    tools::drawText(s, heading, x, headingY, scale, 0xFFF0E0B0);
}

// Two stacked looks of one label on a see-through ground: the normal look
// above, the selected look (a bar behind brighter text) below.
void splitLabel(Surface& s, const char* text, std::int32_t maxScale) {
    const std::int32_t look = s.height() / 2;
    const std::int32_t fit =
        std::min((s.width() - 8) / std::max(tools::textWidth(text, 1), 1), (look - 8) / 7);
    const std::int32_t scale = std::clamp(fit, 1, maxScale);
    const std::int32_t x = 4;
    const std::int32_t y = (look - 7 * scale) / 2;
    tools::drawText(s, text, x, y, scale, kNormalText);
    for (std::int32_t py = look + y - 2; py < look + y + 7 * scale + 2; ++py) {
        for (std::int32_t px = 0; px < s.width(); ++px) {
            s.setPixel(px, py, kSelectedBar);
        }
    }
    tools::drawText(s, text, x, look + y, scale, kSelectedText);
}

struct Label {
    const char* file;
    const char* text;
    std::int32_t width;
    std::int32_t height;
    std::int32_t maxScale;
};

// Title entries: 256 x 32 looks, stacked 5 pixels apart by the menu.
// Configuration labels and the action names: 128 x 32 looks (the action
// names are stacked 22 pixels apart, so their text keeps to the middle 14
// rows).
// The key entry doubles as the key panel read as two 256 x 64 cells.
constexpr Label kLabels[] = {
    {"image/menu_start.ltx", "START", 256, 64, 4},
    {"image/menu_config.ltx", "CONFIG", 256, 64, 4},
    {"image/menu_end.ltx", "END", 256, 64, 4},
    {"image/config_screen.ltx", "SCREEN", 128, 64, 4},
    {"image/config_key.ltx", "KEY CONFIG", 256, 128, 4},
    {"image/config_return.ltx", "RETURN", 128, 64, 4},
    {"image/config_full.ltx", "FULL", 128, 64, 4},
    {"image/config_window.ltx", "WINDOW", 128, 64, 4},
    {"image/config_bgm.ltx", "BGM", 128, 64, 4},
    {"image/config_se.ltx", "SE", 128, 64, 4},
    {"image/key1.ltx", "ATTACK", 128, 64, 2},
    {"image/key2.ltx", "JUMP", 128, 64, 2},
    {"image/key3.ltx", "SKILL", 128, 64, 2},
    {"image/key_soak.ltx", "SOAK", 128, 64, 2},
    {"image/key_liberate.ltx", "LIBERATE", 128, 64, 2},
    {"image/key4.ltx", "PAUSE", 128, 64, 2},
};

bool write(const Surface& s, const std::filesystem::path& root, const char* name) {
    return tools::writePicture(s, root, name, "menu content: ");
}

} // namespace

int main(int argc, char** argv) {
    const auto root = tools::contentRoot(argc, argv);
    if (!root) {
        return 2;
    }
    bool ok = true;
    {
        Surface title(800, 600);
        background(title, 0xFF101838, 0xFF402050, "TOKOYO", 110, 12);
        ok &= write(title, *root, "image/title_tokoyo.lsf");
    }
    {
        Surface config(800, 600);
        background(config, 0xFF102818, 0xFF203040, "CONFIGURATION", 40, 5);
        ok &= write(config, *root, "image/config_tokoyo.lsf");
    }
    for (const Label& label : kLabels) {
        Surface s(label.width, label.height);
        splitLabel(s, label.text, label.maxScale);
        ok &= write(s, *root, label.file);
    }
    // The progress file "data/player_data.dat" is written at exit into this
    // directory, which the program itself never creates.
    std::error_code error;
    std::filesystem::create_directories(*root / "data", error);
    return ok && !error ? 0 : 1;
}
