// The story's character pictures and Kaya's face: simple shapes in the
// same dress as her stage sprite (pink kimono, crimson hakama, black hair
// tied with a red ribbon), and the shrine maiden in white and red with long
// hair. Every picture is see-through around the figure.

#include "platform/graphics/Surface.h"
#include "tools/common/CellPainter.h"
#include "tools/common/PictureContainer.h"
#include "tools/story/StoryContent.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace storygen {

namespace {

using platform::gfx::Surface;
using tools::CellPainter;
using tools::Point;

// Paints the character pictures back to front on transparent surfaces and stores each one as a
// container. The caller picks a size and a Dress; figure and faceCloseUp then draw through a
// CellPainter and share backHair and head, which calls face. Shapes are mostly placed as fractions
// of the picture size or of the head radius r, so the same code serves different sizes. The
// drawing order matters, because later shapes cover earlier ones, and the outline is made once the
// shapes are in place.
constexpr std::uint32_t kSkin = 0xFFF8DCC4u;
constexpr std::uint32_t kHair = 0xFF262A40u;
constexpr std::uint32_t kHairLight = 0xFF3C4260u;
constexpr std::uint32_t kEye = 0xFF302040u;
constexpr std::uint32_t kMouth = 0xFFC05060u;
constexpr std::uint32_t kCheek = 0xFFF4B0B0u;
constexpr std::uint32_t kOutline = 0xFF1C1424u;

// Colours plus two switches: longHair picks the shape of the back hair and leaves out the ribbon
// knot, smiling changes only the eyes and mouth. The constants below fill it by position, so a new
// or moved field must be matched in each of them.
struct Dress {
    std::uint32_t top;
    std::uint32_t topShade;
    std::uint32_t skirt;
    std::uint32_t skirtShade;
    bool longHair;
    bool smiling;
};

constexpr Dress kKaya{0xFFE07090u, 0xFFB85A78u, 0xFFA8203Au, 0xFF7C1830u, false, false};
// Same colours as kKaya, only the last flag differs; change both together or her dress changes
// when she smiles.
constexpr Dress kKayaSmiling{0xFFE07090u, 0xFFB85A78u, 0xFFA8203Au, 0xFF7C1830u, false, true};
constexpr Dress kMiko{0xFFF6F4F8u, 0xFFD0CCD8u, 0xFFD02838u, 0xFF9C1C2Cu, true, false};

// Eyes, brows, mouth and cheeks of a face centred at c with radius r.
void face(CellPainter& p, Point c, double r, bool smiling) {
    // The sign mirrors the x offsets about c.x: with c.x 160 and r 64 the eyes are centred at
    // 135.68 and 184.32.
    for (const double side : {-1.0, 1.0}) {
        const Point e{c.x + side * r * 0.38, c.y + r * 0.12};
        // A smiling eye is a closed, upward arc: y grows downward, so the smaller y of the middle
        // point lifts it.
        if (smiling) {
            p.path({{e.x - r * 0.14, e.y + r * 0.03},
                    {e.x, e.y - r * 0.08},
                    {e.x + r * 0.14, e.y + r * 0.03}},
                   r * 0.05, kEye);
        } else {
            p.ellipse(e, r * 0.1, r * 0.15, kEye);
            // The highlight is not multiplied by side, so it sits up and to the left in both eyes,
            // as if from one light.
            p.ellipse({e.x - r * 0.03, e.y - r * 0.05}, r * 0.035, r * 0.045, 0xFFFFFFFFu);
        }
        p.line({e.x - r * 0.14, e.y - r * 0.26}, {e.x + r * 0.14, e.y - r * 0.26}, r * 0.04, kHair);
        p.ellipse({c.x + side * r * 0.55, c.y + r * 0.42}, r * 0.12, r * 0.07, kCheek);
    }
    if (smiling) {
        // Here the middle point is the lowest, which turns the corners of the mouth up.
        p.path({{c.x - r * 0.16, c.y + r * 0.52},
                {c.x, c.y + r * 0.62},
                {c.x + r * 0.16, c.y + r * 0.52}},
               r * 0.05, kMouth);
    } else {
        p.line({c.x - r * 0.09, c.y + r * 0.56}, {c.x + r * 0.09, c.y + r * 0.56}, r * 0.04,
               kMouth);
    }
}

// The hair that falls behind the shoulders: drawn before the body.
void backHair(CellPainter& p, Point c, double r, const Dress& d) {
    if (d.longHair) {
        // Long hair ends 3.2 r below the head's centre. In the 320 x 560 figure that is 83.2 +
        // 204.8 = 288, a little below the waist at 268.8.
        p.polygon({{c.x - r * 1.05, c.y},
                   {c.x + r * 1.05, c.y},
                   {c.x + r * 1.15, c.y + r * 3.2},
                   {c.x - r * 1.15, c.y + r * 3.2}},
                  kHair);
    } else {
        // The tail, tied with a ribbon, falls behind the right shoulder.
        p.path({{c.x + r * 0.7, c.y - r * 0.6},
                {c.x + r * 1.35, c.y + r * 0.2},
                {c.x + r * 1.2, c.y + r * 1.6}},
               r * 0.45, kHair);
    }
}

// A head of radius r at c: the crown, the face, bangs over the brow.
void head(CellPainter& p, Point c, double r, const Dress& d) {
    p.ellipse({c.x, c.y - r * 0.08}, r * 1.08, r * 1.05, kHair);
    // The skin is smaller than the crown and set lower. Hair stays visible from 1.13 r to 0.85 r
    // above c, while the chin reaches 1.05 r below it, past the crown's 0.97 r.
    p.ellipse({c.x, c.y + r * 0.1}, r * 0.9, r * 0.95, kSkin);
    // The bangs must follow the skin to lie over the brow. Their lower edge climbs from 0.05 r
    // above c at the sides to 0.45 r in the middle.
    p.polygon({{c.x - r * 0.98, c.y - r * 0.05},
               {c.x - r * 0.7, c.y - r * 0.9},
               {c.x + r * 0.7, c.y - r * 0.9},
               {c.x + r * 0.98, c.y - r * 0.05},
               {c.x + r * 0.4, c.y - r * 0.32},
               {c.x, c.y - r * 0.45},
               {c.x - r * 0.4, c.y - r * 0.32}},
              kHair);
    p.ellipse({c.x - r * 0.35, c.y - r * 0.75}, r * 0.3, r * 0.1, kHairLight);
    if (!d.longHair) {
        // The ribbon's knot sits close to where the short-haired tail of backHair starts, so move
        // the two together.
        p.ellipse({c.x + r * 0.8, c.y - r * 0.7}, r * 0.22, r * 0.22, 0xFFE02030u);
    }
    face(p, c, r, d.smiling);
}

// A standing figure filling a w x h picture, head at the top.
std::unique_ptr<Surface> figure(int w, int h, const Dress& d) {
    auto s = std::make_unique<Surface>(w, h);
    s->fill(0x00000000u);
    CellPainter p(*s, 0, 0, w, h);
    const double cx = w / 2.0;
    // Head and shoulders scale with the width, the waist with the height. For 320 x 560, r is 64,
    // c.y 83.2, neck 144, waist 268.8 and half 70.4.
    const double r = w * 0.2;
    const Point c{cx, r * 1.3};
    const double neck = c.y + r * 0.95;
    const double waist = h * 0.48;
    const double half = w * 0.22;
    backHair(p, c, r, d);
    // Sleeves, body, the skirt down to the picture's foot.
    p.polygon({{cx - half, neck + r * 0.3},
               {cx - half * 1.55, waist + r * 0.3},
               {cx - half * 1.05, waist + r * 0.5},
               {cx - half * 0.8, neck + r * 0.9}},
              d.topShade);
    p.polygon({{cx + half, neck + r * 0.3},
               {cx + half * 1.55, waist + r * 0.3},
               {cx + half * 1.05, waist + r * 0.5},
               {cx + half * 0.8, neck + r * 0.9}},
              d.topShade);
    p.polygon({{cx - half * 1.05, waist},
               {cx + half * 1.05, waist},
               {cx + half * 1.5, h - 1.0},
               {cx - half * 1.5, h - 1.0}},
              d.skirt);
    // The pleats spread by 1.4 towards the foot, close to the skirt's own flare from 1.05 to 1.5
    // half-widths.
    for (const double k : {-0.5, 0.0, 0.5}) {
        p.line({cx + half * k, waist + 10}, {cx + half * k * 1.4, h - 2.0}, 3.0, d.skirtShade);
    }
    // Drawn after the sleeves and skirt, so that the top covers the sleeves' inner edges.
    p.polygon({{cx - half, neck + r * 0.2},
               {cx + half, neck + r * 0.2},
               {cx + half * 0.95, waist},
               {cx - half * 0.95, waist}},
              d.top);
    p.polygon({{cx - half * 0.45, neck + r * 0.15},
               {cx + half * 0.45, neck + r * 0.15},
               {cx, neck + r * 1.1}},
              0xFFFFF6F0u);
    // A sash 12 thick centred 6 above the waist, so its lower edge falls on the seam between top
    // and skirt.
    p.line({cx - half, waist - 6}, {cx + half, waist - 6}, 12.0, 0xFFF0D070u);
    p.ellipse({cx - half * 1.3, waist + r * 0.5}, r * 0.22, r * 0.22, kSkin);
    p.ellipse({cx + half * 1.3, waist + r * 0.5}, r * 0.22, r * 0.22, kSkin);
    // The neck goes over the collar but before the head, whose chin hides its upper end.
    p.line({cx, neck - 4}, {cx, neck + r * 0.3}, r * 0.35, kSkin);
    head(p, c, r, d);
    p.outline(kOutline);
    return s;
}

// Head, back hair and a strip of shoulders only. At size 192, r is 65.28 and the chin ends near y
// 156.9, below the shoulders' top edge at 153.6, so the head has to be drawn after them.
std::unique_ptr<Surface> faceCloseUp(int size, const Dress& d) {
    auto s = std::make_unique<Surface>(size, size);
    s->fill(0x00000000u);
    CellPainter p(*s, 0, 0, size, size);
    const double r = size * 0.34;
    backHair(p, {size / 2.0, size * 0.46}, r, d);
    p.polygon({{size * 0.18, size - 1.0},
               {size * 0.3, size * 0.8},
               {size * 0.7, size * 0.8},
               {size * 0.82, size - 1.0}},
              d.top);
    head(p, {size / 2.0, size * 0.46}, r, d);
    p.outline(kOutline);
    return s;
}

void put(const std::filesystem::path& root, const char* name, const Surface& picture) {
    // The container writer reports failure only through its result, so the exception adds the
    // picture's name for the message main prints.
    if (!tools::writeContainer(picture, root / name)) {
        throw std::runtime_error(std::string("cannot write ") + name);
    }
}

} // namespace

void writePortraits(const std::filesystem::path& root) {
    put(root, "image/chara_kaya.ltx", *figure(320, 560, kKaya));
    // Narrower than the other figures but equally tall: the waist stays at 268.8 while the head
    // radius drops from 64 to 51.2. The scripts swap this picture in with charachange, so the
    // change also covers a change of width.
    put(root, "image/chara_kaya_smile.ltx", *figure(256, 560, kKayaSmiling));
    put(root, "image/chara_miko.ltx", *figure(320, 560, kMiko));
    put(root, "image/face_kaya.ltx", *faceCloseUp(192, kKaya));
}

} // namespace storygen
