/*
 * Checks the text box from layout to fade-out. setText() breaks the text into glyph cells on up to
 * three counted lines and starts the reveal; update() then moves the box through revealing,
 * waiting and fading out, driven by a button mask. Once the text is fully revealed, a box with
 * text holds a page texture, which draw() queues with a shadow and a blinking marker. The tests
 * count updates and inspect cells, page pixels and draw records.
 */
#include "adventure/cmp/SentenceDisplay.h"

#include "adventure/cmp/ADVTalkArea.h"
#include "tests/adventure/support/AdvTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lae::adv;
using namespace lae::adv::cmp;
using llib::LString;

namespace {

// Button bits for the mask given to update(). They are separate bits, 16 and 32, because the box
// treats a held button differently for the two.
constexpr int kAdvance = 16;
constexpr int kFast = 32;

LString repeat(const char16_t* unit, int n) {
    LString s;
    for (int i = 0; i < n; ++i) {
        s.append(unit);
    }
    return s;
}

LString cat(std::initializer_list<LString> parts) {
    LString s;
    for (const LString& p : parts) {
        s.append(p);
    }
    return s;
}

struct Box {
    // glyphs and talk are declared before box because its constructor is handed both. Members are
    // destroyed in reverse order, so the box goes first.
    advtest::FakeGlyphSource glyphs;
    ADVTalkArea talk;
    std::unique_ptr<SentenceDisplay> box;

    Box() {
        // The talk area needs its position before the box is built, since the box takes its own
        // place from it: 0, 410 gives 200, 435.
        talk.x = 0;
        talk.y = 410;
        talk.state = ADVTalkArea::kShown;
        box = std::make_unique<SentenceDisplay>(advtest::device(), &talk, glyphs);
    }
    std::vector<int> counts() const {
        return {box->lines[0].count, box->lines[1].count, box->lines[2].count};
    }
    LString characters() const {
        LString s;
        for (const auto& cell : box->glyphs) {
            s.push_back(cell->character);
        }
        return s;
    }
    // Counts from 1 and tests the state after each update, so a box already in the wanted state
    // still gets one update. -1 means the limit ran out, which one test below expects.
    int updatesUntil(int state, int mask = 0, int limit = 500) {
        for (int n = 1; n <= limit; ++n) {
            box->update(mask);
            if (box->state == state) {
                return n;
            }
        }
        return -1;
    }
};

} // namespace

TEST(SentenceDisplayTest, PlacesTheBoxAndMarker) {
    Box b;
    EXPECT_EQ(b.box->x, 200);
    EXPECT_EQ(b.box->y, 435);
    EXPECT_EQ(b.box->markerX, 200 + 23 * 23);
    EXPECT_EQ(b.box->markerY, 435 + 3 * 23 + 10);
    ASSERT_NE(b.box->marker, nullptr);
    EXPECT_EQ(SentenceDisplay::toFontSize(u"SMALL"), 15);
    EXPECT_EQ(SentenceDisplay::toFontSize(u"big"), 36);
    EXPECT_EQ(SentenceDisplay::toFontSize(u"normal"), 23);
}

TEST(SentenceDisplayTest, LayoutTable) {
    struct Case {
        const char* what;
        LString text;
        std::vector<int> counts;
        std::size_t cells;
    };
    // A line holds 23 cells, but an opening quote mark widens the first line to 24, and closing
    // punctuation may hang over the end. The quote case has 30 characters: 24 on the first line,
    // then an added indent cell and the 6 left over, so 31 cells. The plus sign forces a break and
    // takes no cell, and the thought case gains an indent as well.
    const std::vector<Case> cases = {
        {"30 normal", repeat(u"あ", 30), {23, 7, 0}, 30},
        {"quote", cat({u"「", repeat(u"あ", 28), u"」"}), {24, 7, 0}, 31},
        {"overhang 24th", cat({repeat(u"あ", 23), u"。", repeat(u"い", 5)}), {24, 5, 0}, 29},
        {"overhang run", cat({repeat(u"あ", 23), u"。。！", u"い"}), {26, 1, 0}, 27},
        {"thought break", LString(u"（あ+い）"), {2, 3, 0}, 5},
        {"leading break", LString(u"+あい"), {0, 2, 0}, 2},
        {"four lines", repeat(u"あ", 74), {23, 23, 5}, 74},
    };
    for (const Case& c : cases) {
        Box b;
        b.box->setText(23, u"null", c.text, false, false);
        EXPECT_EQ(b.counts(), c.counts) << c.what;
        EXPECT_EQ(b.box->glyphs.size(), c.cells) << c.what;
        EXPECT_EQ(b.box->state, SentenceDisplay::kRevealing);
    }
    Box quote;
    quote.box->setText(23, u"null", cat({u"「", repeat(u"あ", 28), u"」"}), false, false);
    EXPECT_EQ(quote.characters().substr(24, 2), u"　あ") << "the second line is indented";
    EXPECT_EQ(quote.box->glyphs[24]->alpha, 255) << "the indent cell is shown at once";
}

TEST(SentenceDisplayTest, RevealsOneCharacterPerFrame) {
    Box b;
    b.box->setText(23, u"カヤ", u"あいうえお", false, false);
    // Five characters stay in the revealing state for six updates, and the seventh moves to
    // waiting.
    for (int n = 1; n <= 6; ++n) {
        b.box->update(0);
        EXPECT_EQ(b.box->state, SentenceDisplay::kRevealing) << n;
    }
    for (const auto& cell : b.box->glyphs) {
        EXPECT_EQ(cell->alpha, 255);
    }
    b.box->update(0);
    EXPECT_EQ(b.box->state, SentenceDisplay::kWaiting) << "n + 2: waiting";

    Box fading;
    fading.box->setText(23, u"null", u"あ", true, false);
    std::vector<int> alphas;
    // The alpha is stored after the update, so the list starts at 0 and climbs by 30. 240 + 30 is
    // clamped to 255, and the second 255 comes from the update that switches to waiting.
    while (fading.box->state == SentenceDisplay::kRevealing) {
        fading.box->update(0);
        alphas.push_back(fading.box->glyphs[0]->alpha);
    }
    EXPECT_EQ(alphas, (std::vector<int>{0, 30, 60, 90, 120, 150, 180, 210, 240, 255, 255}));

    Box atOnce;
    atOnce.box->setText(23, u"null", u"あいう", false, true);
    EXPECT_EQ(atOnce.updatesUntil(SentenceDisplay::kWaiting), 1);
    ASSERT_NE(atOnce.box->page, nullptr);
}

TEST(SentenceDisplayTest, AdvanceIsEdgeTriggeredFastIsHeld) {
    Box b;
    b.box->setText(23, u"null", u"あいうえお", false, false);
    b.box->update(kAdvance);
    EXPECT_EQ(b.box->glyphs.back()->alpha, 255) << "a new press shows everything";
    EXPECT_EQ(b.updatesUntil(SentenceDisplay::kFadingOut, kAdvance, 60), -1)
        << "a held advance button does not end the wait";
    EXPECT_EQ(b.box->state, SentenceDisplay::kWaiting);
    // An update with no button held is needed here; without the release, the next kAdvance would
    // count as still held and not as a new press.
    b.box->update(0);
    b.box->update(kAdvance);
    EXPECT_EQ(b.box->state, SentenceDisplay::kFadingOut);

    Box f;
    f.box->setText(23, u"null", u"あいうえお", false, false);
    EXPECT_EQ(f.updatesUntil(SentenceDisplay::kWaiting, kFast), 1);
    f.box->update(kFast);
    EXPECT_EQ(f.box->state, SentenceDisplay::kFadingOut);
    EXPECT_TRUE(f.box->update(kFast)) << "fast ends the fade-out at once";
}

TEST(SentenceDisplayTest, FadeOutAlphaSequenceAndMarker) {
    Box b;
    b.box->setText(23, u"null", u"あい", false, true);
    b.box->update(0);
    for (int k = 0; k < 19; ++k) {
        b.box->update(0);
    }
    EXPECT_TRUE(b.box->markerOn) << "the marker blinks every 20 frames";
    advtest::Graphics g;
    b.box->draw(g);
    const auto records = port::queued(g);
    // The records come in the order page shadow, page, marker shadow, marker. Shadows sit one
    // pixel to the right, hence 201 for a box at 200. The alpha loop below reads record 1, the
    // page itself.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].color, 0xFF000000u);
    EXPECT_EQ(records[0].x, 201);
    EXPECT_EQ(records[2].x, 200 + 23 * 23 + 1);
    EXPECT_EQ(records[3].y, 435 + 79);

    b.box->update(kAdvance);
    std::vector<int> alphas;
    while (!b.box->update(0)) {
        advtest::Graphics frame;
        b.box->draw(frame);
        alphas.push_back(port::queued(frame).at(1).alpha);
    }
    // The page loses 50 a frame from 255, and 5 - 50 is clamped to 0. The update after that
    // returns true, so it adds no value to the list.
    EXPECT_EQ(alphas, (std::vector<int>{205, 155, 105, 55, 5, 0}));
    advtest::Graphics after;
    b.box->draw(after);
    EXPECT_TRUE(port::queued(after).empty());
}

TEST(SentenceDisplayTest, PageGeometry) {
    // With a name: the name line, then each line 5 rows below the last.
    Box named;
    named.box->setText(23, u"カヤ", repeat(u"あ", 50), false, true);
    named.box->update(0);
    ASSERT_NE(named.box->page, nullptr);
    EXPECT_EQ(named.box->page->width, 23 * 23);
    EXPECT_EQ(named.box->page->height, 23 * 4 + 15);

    // No name: 25 blank rows; three lines then need 2 rows more than the
    // stated height, and the page grows to hold them.
    Box unnamed;
    unnamed.box->setText(23, u"null", repeat(u"あ", 50), false, true);
    unnamed.box->update(0);
    ASSERT_NE(unnamed.box->page, nullptr);
    const port::Texture& page = *unnamed.box->page;
    // The three lines start at rows 30, 58 and 86, each 23 high, so the last ends at 109. The
    // named height of 23 * 4 + 15 = 107 would cut off two rows.
    EXPECT_EQ(page.height, 25 + 3 * (5 + 23));
    const auto at = [&](int x, int y) { return page.getTexture()->pixel(x, y); };
    for (int y = 0; y < 30; ++y) {
        EXPECT_EQ(at(1, y), 0u) << y;
    }
    EXPECT_EQ(at(1, 30), 0xFFFFFFFFu) << "level 16: the cell's alpha";
    // Glyph levels run to 16 and scale as level * 255 / 16, rounded down: 8 gives 127 and 4 gives
    // 63.
    EXPECT_EQ(at(2, 30), 0x7FFFFFFFu) << "level 8: 127";
    EXPECT_EQ(at(1, 31), 0x3FFFFFFFu) << "level 4: 63";
    EXPECT_EQ(at(1, 25 + 2 * 28 + 5), 0xFFFFFFFFu) << "third line";

    Box empty;
    empty.box->setText(23, u"null", u"", false, false);
    EXPECT_EQ(empty.updatesUntil(SentenceDisplay::kWaiting), 1);
    EXPECT_EQ(empty.box->page, nullptr);
    // 25 updates go past the 20-frame blink, so a marker would have been switched on by now if
    // empty text had one.
    for (int k = 0; k < 25; ++k) {
        empty.box->update(0);
    }
    advtest::Graphics g;
    empty.box->draw(g);
    EXPECT_TRUE(port::queued(g).empty()) << "not even the marker";
}
