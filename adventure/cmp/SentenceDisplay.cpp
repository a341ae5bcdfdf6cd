/*
 * Shows one sentence at a time, going from revealing to waiting to fading out to empty. setText
 * lays the text out into cells, update raises their alpha and has the page rendered again after
 * each reveal step, and draw queues the finished page while the talk window is fully shown. The
 * counter changes its meaning with the state: cells being revealed, frames since the marker last
 * blinked, or the amount taken from the page's alpha. Each change of state therefore has to reset
 * it.
 */
#include "adventure/cmp/SentenceDisplay.h"

#include "adventure/cmp/ADVTalkArea.h"

#include <algorithm>
#include <array>

namespace lae::adv::cmp {

namespace {

// Characters that never begin a line: they stay on a full line.
constexpr std::array<char16_t, 12> kOverhang = {u'、', u'。', u'…',  u'♪',  u'☆',  u'★',
                                                u'！', u'？', u'）', u'」', u'％', u'～'};

bool overhangs(char16_t c) {
    return std::find(kOverhang.begin(), kOverhang.end(), c) != kOverhang.end();
}

bool framed(const llib::LString& text, char16_t open, char16_t close) {
    return !text.empty() && text.front() == open && text.back() == close;
}

} // namespace

// The renderer is built from faceName, which works because the header declares faceName before it.
// The positions are worked out once from the talk window, so moving the window later does not move
// the text.
SentenceDisplay::SentenceDisplay(port::Device* device, ADVTalkArea* talkArea,
                                 port::GlyphSource& glyphSource)
    : device(device), talkArea(talkArea), renderer(glyphSource, faceName) {
    GlyphCell cell(llib::LString(u"▼"));
    cell.font = font;
    const PixelBlock block = renderer.renderLine({&cell});
    if (block.width > 0 && block.height > 0) {
        marker = port::pixelTexture(device, block.width, block.height, block.pixels);
    }
    x = talkArea->x + 200;
    y = talkArea->y + 25;
    // With a "＠" 23 wide and 23 high, the marker lies 23 * 23 = 529 to the right of the text's
    // left edge and 3 * 23 + 10 = 79 below its top.
    markerX = x + kCellsPerLine * renderer.atWidth();
    markerY = y + 3 * renderer.atHeight() + 10;
}

SentenceDisplay::~SentenceDisplay() {
    clear();
}

std::int32_t SentenceDisplay::toFontSize(const llib::LString& word) {
    const llib::LString lower = word.toLowerCase();
    if (lower.equals(u"small")) {
        return 15;
    }
    if (lower.equals(u"big")) {
        return 36;
    }
    return 23;
}

// Returns the box to kEmpty but leaves advanceHeld alone, so a button still held from the last
// sentence does not count as a new press in the next one.
void SentenceDisplay::clear() {
    markerOn = fadeIn = showAtOnce = false;
    state = counter = delayCounter = 0;
    name.clear();
    text.clear();
    for (LineInfo& line : lines) {
        line = LineInfo{};
    }
    glyphs.clear();
    page.reset();
}

void SentenceDisplay::setText(std::int32_t fontSize, const llib::LString& speaker,
                              const llib::LString& body, bool fade, bool atOnce) {
    // This must come first, since it resets the flags set below. The arguments must not be this
    // object's own name or text, which it empties.
    clear();
    text = body;
    fadeIn = fade;
    showAtOnce = atOnce || revealDelay < 0;
    if (!speaker.equals(u"null")) {
        name = llib::LString(u"【");
        name.append(speaker);
        name.append(u"】");
    }
    // layout reads showAtOnce to choose the cells' first alpha, so the flag has to be set by now.
    layout(fontSize, body);
    state = kRevealing;
}

// Splits the body into cells and line records; "+" forces a new line and gets no cell. In a text
// framed by brackets, later lines begin with a wide blank, so that they line up behind the opening
// bracket, and the limit grows by one cell to make room. Fifty characters without "+" or overhang
// give lines of 23, 23 and 4 cells, or 24, 24 and 4 when framed, blanks included.
void SentenceDisplay::layout(std::int32_t fontSize, const llib::LString& body) {
    const bool indented = framed(body, u'「', u'」') || framed(body, u'（', u'）');
    const std::int32_t limit = indented ? kCellsPerLine + 1 : kCellsPerLine;
    const port::FontSpec cellFont{fontSize, 0, faceName};
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t largest = 0;
    auto append = [&](char16_t c, std::int32_t alpha) {
        auto cell = std::make_unique<GlyphCell>();
        cell->character = c;
        cell->alpha = alpha;
        cell->font = cellFont;
        glyphs.push_back(std::move(cell));
        largest = std::max(largest, fontSize);
    };
    // From the third line on every line closes into the third record.
    auto closeLine = [&] {
        lines[i].count = j;
        lines[i].size = std::max(lines[i].size, largest);
        largest = 0;
        i = std::min(i + 1, 2);
    };
    const std::int32_t hidden = showAtOnce ? 255 : 0;
    for (char16_t c : body) {
        if (c == u'+') {
            closeLine();
            j = 0;
            if (indented) {
                append(u'　', 255);
                j = 1;
            }
        } else if (j < limit || overhangs(c)) {
            ++j;
            append(c, hidden);
        } else {
            closeLine();
            j = 1;
            if (indented) {
                append(u'　', 255);
                j = 2;
            }
            append(c, hidden);
        }
    }
    lines[i].count = j;
    lines[i].size = std::max(lines[i].size, largest);
}

// True only in the first call that sees the button down; it must be seen released before it counts
// again.
bool SentenceDisplay::pressedAdvance(std::int32_t mask) {
    if ((mask & advanceMask) == 0) {
        advanceHeld = false;
        return false;
    }
    if (advanceHeld) {
        return false;
    }
    advanceHeld = true;
    return true;
}

void SentenceDisplay::revealStep() {
    delayCounter = 0;
    // This looks at what the previous step left, so the fully revealed page has been rendered
    // before waiting begins. An empty text goes to waiting at once.
    if (glyphs.empty() || glyphs.back()->alpha == 255) {
        state = kWaiting;
        counter = 0;
    }
    // The first step reveals nothing, as counter is still 0; each later one reaches one cell
    // further. With fadeIn a cell needs nine steps to get from 0 to 255, so several cells fade at
    // the same time.
    for (std::int32_t k = 0; k < counter && k < static_cast<std::int32_t>(glyphs.size()); ++k) {
        GlyphCell& cell = *glyphs[static_cast<std::size_t>(k)];
        if (cell.alpha < 255) {
            cell.alpha = fadeIn ? std::min(cell.alpha + 30, 255) : 255;
        }
    }
    counter += 1;
    renderPage();
}

// While the fast button is held, a sentence being revealed is empty after three updates: one
// completes it, one starts the fade and one clears it.
bool SentenceDisplay::update(std::int32_t mask) {
    const bool fast = (mask & fastMask) != 0;
    switch (state) {
    case kRevealing: {
        // pressedAdvance stands first so that it records the button even when fast is set.
        if (pressedAdvance(mask) || fast) {
            for (auto& cell : glyphs) {
                cell->alpha = 255;
            }
        } else if (++delayCounter <= revealDelay) {
            break;
        }
        revealStep();
        break;
    }
    case kWaiting:
        if (++counter >= 20) {
            counter = 0;
            markerOn = !markerOn;
        }
        if (pressedAdvance(mask) || fast) {
            counter = 0;
            state = kFadingOut;
        }
        break;
    case kFadingOut:
        if (fast) {
            counter = 255;
        }
        // Without fast, counter goes 50, 100, 150, 200, 250, 255, and the seventh update clears
        // the box.
        if (counter < 255) {
            counter += 50;
            if (counter > 255) {
                counter = 255; // shown once more at alpha 0, cleared next time
            }
        } else {
            clear();
        }
        break;
    default:
        break;
    }
    return state == kEmpty;
}

void SentenceDisplay::renderPage() {
    std::optional<PixelBlock> block = renderer.renderPage(name, glyphs, lines);
    if (!block) {
        return;
    }
    page.reset();
    page = port::pixelTexture(device, block->width, block->height, block->pixels);
}

void SentenceDisplay::queueShadowed(port::DirectGraphics& graphics, port::Texture* texture,
                                    std::int32_t atX, std::int32_t atY) {
    // The black copy is queued first, one pixel right and down, so that the white one covers it.
    port::queueSprite(graphics, texture, atX + 1, atY + 1, 1.0f, 1.0f, 0xFF000000);
    port::queueSprite(graphics, texture, atX, atY, 1.0f, 1.0f, 0xFFFFFFFF);
}

void SentenceDisplay::draw(port::DirectGraphics& graphics) {
    if (state == kEmpty || talkArea == nullptr || talkArea->state != ADVTalkArea::kShown) {
        return;
    }
    if (state == kFadingOut && page != nullptr) {
        page->alpha = std::clamp(255 - counter, 0, 255);
    }
    if (page == nullptr) {
        return; // nothing revealed yet, or an empty text: not even the marker
    }
    queueShadowed(graphics, page.get(), x, y);
    if (state == kWaiting && markerOn && marker != nullptr) {
        queueShadowed(graphics, marker.get(), markerX, markerY);
    }
}

} // namespace lae::adv::cmp
