#pragma once

#include "adventure/cmp/ADVComponent.h"
#include "adventure/cmp/GlyphCell.h"
#include "adventure/cmp/PageRenderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lae::adv::cmp {

class ADVTalkArea;

// The text box: lays out one sentence of up to three lines, reveals it one
// character per frame, waits with a blinking marker for the advance button
// and fades the page out.
class SentenceDisplay final : public ADVComponent {
public:
    static constexpr std::int32_t kEmpty = 0;
    static constexpr std::int32_t kRevealing = 1;
    static constexpr std::int32_t kWaiting = 2;
    static constexpr std::int32_t kFadingOut = 3;
    static constexpr std::int32_t kCellsPerLine = 23;

    // The talk window must have its position already.
    SentenceDisplay(port::Device* device, ADVTalkArea* talkArea, port::GlyphSource& glyphs);
    ~SentenceDisplay() override;

    // "small" 15, "big" 36, any other word 23 (the word is lower-cased first).
    static std::int32_t toFontSize(const llib::LString& word);

    void setText(std::int32_t fontSize, const llib::LString& name, const llib::LString& text,
                 bool fadeIn, bool showAtOnce);
    void clear();
    // One frame with the buttons held now; true when empty afterwards.
    bool update(std::int32_t mask);
    void draw(port::DirectGraphics& graphics) override;

    llib::LString faceName = u"ＭＳ ゴシック";
    bool advanceHeld = false;
    bool markerOn = false;
    bool fadeIn = false;
    bool showAtOnce = false;
    std::int32_t state = kEmpty;
    std::int32_t counter = 0;
    // Frames between reveal steps; negative shows every text at once.
    std::int32_t revealDelay = 0;
    std::int32_t delayCounter = 0;
    std::int32_t advanceMask = 16;
    std::int32_t fastMask = 32;
    std::int32_t markerX = 0;
    std::int32_t markerY = 0;
    port::FontSpec font{23, 0, u"ＭＳ ゴシック"};
    llib::LString name;
    llib::LString text;
    port::Device* device = nullptr;
    std::unique_ptr<port::Texture> page;
    std::unique_ptr<port::Texture> marker;
    LineInfo lines[3];
    std::vector<std::unique_ptr<GlyphCell>> glyphs;
    ADVTalkArea* talkArea = nullptr;

private:
    void layout(std::int32_t fontSize, const llib::LString& body);
    void revealStep();
    bool pressedAdvance(std::int32_t mask);
    void renderPage();
    void queueShadowed(port::DirectGraphics& graphics, port::Texture* texture, std::int32_t x,
                       std::int32_t y);

    PageRenderer renderer;
};

} // namespace lae::adv::cmp
