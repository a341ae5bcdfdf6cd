/*
 * Checks, frame by frame, the components that show characters, the background and the talk area.
 * Each test sets up a component, calls update() once per simulated frame and reads its public
 * fields; a true result means there is nothing left to wait for. What reaches the screen is
 * checked through the records port::queued() returns for a Graphics passed to draw(). The expected
 * numbers count updates, so a step that moves by one frame fails here.
 */
#include "adventure/cmp/ADVBackground.h"
#include "adventure/cmp/ADVCharaDisplay.h"
#include "adventure/cmp/ADVTalkArea.h"
#include "foundation/excp/Exception.h"
#include "tests/adventure/support/AdvTestSupport.h"

#include <gtest/gtest.h>

using namespace lae::adv;
using namespace lae::adv::cmp;
using llib::excp::ArrayIndexOutOfBoundsException;
using llib::excp::Exception;

TEST(CharaDisplayTest, MoveStepsApplyOnePerFrame) {
    auto pic = advtest::picture(320, 560);
    ADVCharaDisplay display;
    // From x 40, three queued steps of 10 must show 50, 60 and 70. The third update applies the
    // last step and already returns true, so a waiting caller loses no extra frame.
    display.insert(-1, pic.get(), 40, 40, true);
    for (int k = 0; k < 3; ++k) {
        display.queueMove(0, 10, 0);
    }
    EXPECT_FALSE(display.update(false));
    EXPECT_EQ(display.entries[0]->x, 50);
    EXPECT_FALSE(display.update(false));
    EXPECT_EQ(display.entries[0]->x, 60);
    EXPECT_TRUE(display.update(false)) << "idle in the frame of the last step";
    EXPECT_EQ(display.entries[0]->x, 70);

    // The step is queued while the entry exists, then clear() removes the entry before update()
    // can apply it. Reporting idle keeps a waiting caller from hanging on that step.
    display.queueMove(-1, 5, 5);
    display.clear();
    EXPECT_TRUE(display.update(false)) << "a step for a vanished entry is dropped";
}

TEST(CharaDisplayTest, InsertAndIndexRules) {
    auto a = advtest::picture(10, 10);
    auto b = advtest::picture(20, 10);
    auto c = advtest::picture(30, 10);
    ADVCharaDisplay display;
    EXPECT_THROW(display.setEffect(-1, std::make_unique<effect::ShakeDirectEffect>(1, 1)),
                 ArrayIndexOutOfBoundsException)
        << "-1 on an empty list names nothing";
    // For insert() -1 means append, while for setVisible() and remove() below it means all
    // entries. insert() also takes an index past the end, but remove(4) with four entries throws.
    display.insert(-1, a.get(), 0, 0, true);
    display.insert(-1, b.get(), 0, 0, true);
    EXPECT_THROW(display.insert(-2, c.get(), 0, 0, true), ArrayIndexOutOfBoundsException);
    display.insert(5, c.get(), 0, 0, true);
    EXPECT_EQ(display.entries[2]->picture, c.get()) << "past the end appends";
    display.insert(0, c.get(), 1, 0, true);
    EXPECT_EQ(display.entries[0]->x, 1) << "0 inserts at the front";
    EXPECT_EQ(display.count(), 4);
    EXPECT_THROW(display.remove(4), ArrayIndexOutOfBoundsException);
    EXPECT_THROW(display.setVisible(-2, false), ArrayIndexOutOfBoundsException);
    display.setVisible(-1, false);
    for (auto& entry : display.entries) {
        EXPECT_FALSE(entry->visible);
    }
    display.remove(-1);
    EXPECT_EQ(display.count(), 0);
}

TEST(CharaDisplayTest, EffectsFinishOrStayWhenEndless) {
    auto pic = advtest::picture(10, 10);
    ADVCharaDisplay display;
    display.insert(-1, pic.get(), 0, 0, false);
    display.insert(-1, pic.get(), 0, 0, true);
    // Zero rounds end in the first update and the effect is dropped; -1 rounds run until
    // removeEffect is set. update() returns true with the endless shake still in place, so that
    // shake cannot block a caller.
    display.setEffect(0, std::make_unique<effect::ShakeDirectEffect>(2, 0));
    display.setEffect(1, std::make_unique<effect::ShakeDirectEffect>(2, -1));
    EXPECT_TRUE(display.entries[0]->visible);
    EXPECT_EQ(display.entries[0]->effect->texture, pic.get());
    EXPECT_TRUE(display.update(false));
    EXPECT_EQ(display.entries[0]->effect, nullptr);
    EXPECT_NE(display.entries[1]->effect, nullptr) << "an endless shake stays";
    display.entries[1]->removeEffect = true;
    display.update(false);
    EXPECT_EQ(display.entries[1]->effect, nullptr);
}

TEST(BackgroundTest, ColourPictureFillsTheScreenAndFadeSwaps) {
    ADVBackground bg;
    bg.screenWidth = 800;
    bg.screenHeight = 600;
    // The last argument picks the slot: false sets current, true sets next. The current colour is
    // one pixel stretched by 800 and 600, while the next picture is made at screen size and drawn
    // at scale 1.
    bg.setColor(advtest::device(), 0xFF000000, false);
    advtest::Graphics g;
    bg.draw(g);
    auto records = port::queued(g);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].scaleX, 800.0f);
    EXPECT_EQ(records[0].scaleY, 600.0f);

    bg.setColor(advtest::device(), 0xFFFFFFFF, true);
    ASSERT_NE(bg.next, nullptr);
    EXPECT_EQ(bg.next->width, 800);
    port::Texture* incoming = bg.next;
    bg.fade(std::make_unique<effect::DirectAlphaBlend>(true, 128));
    EXPECT_EQ(bg.mode, 3);
    advtest::Graphics g2;
    bg.draw(g2);
    records = port::queued(g2);
    ASSERT_EQ(records.size(), 2u) << "the current picture stays under the fade";
    EXPECT_EQ(records[1].texture, incoming);
    EXPECT_EQ(records[1].scaleX, 1.0f) << "a screen-sized picture is drawn unscaled";
    // A skip would finish a DirectAlphaBlend at once, so these false results show that the
    // background withholds it. The third update ends the fade, moves next into current and clears
    // next and effect.
    EXPECT_FALSE(bg.update(true)) << "128, then clamped at 255";
    EXPECT_FALSE(bg.update(true)) << "a skip never hurries the background";
    EXPECT_TRUE(bg.update(false));
    EXPECT_EQ(bg.current, incoming);
    EXPECT_EQ(bg.next, nullptr);
    EXPECT_EQ(bg.effect, nullptr);
}

TEST(BackgroundTest, ShakeTakesModeTwoBackToOneAndNeedsAPicture) {
    ADVBackground bg;
    bg.screenWidth = 800;
    bg.screenHeight = 600;
    EXPECT_THROW(bg.shake(std::make_unique<effect::ShakeDirectEffect>(4, 1)), Exception)
        << "nothing to shake";
    EXPECT_THROW(bg.fade(std::make_unique<effect::DirectAlphaBlend>(true, 13)), Exception);
    try {
        bg.fade(std::make_unique<effect::DirectAlphaBlend>(true, 13));
    } catch (const Exception& e) {
        EXPECT_EQ(e.getMessage(),
                  u"ADVBackground::fade()内で例外発生。切り替えテクスチャが存在しません。");
    }
    EXPECT_THROW(bg.shake(nullptr), llib::excp::NullPointerException);

    bg.setColor(advtest::device(), 0xFF000000, false);
    bg.shake(std::make_unique<effect::ShakeDirectEffect>(4, 1));
    EXPECT_EQ(bg.mode, 2);
    advtest::Graphics g;
    bg.draw(g);
    EXPECT_EQ(port::queued(g).size(), 1u) << "only the shaken picture";
    // One round of the shake lasts eight updates: seven return false, and the eighth returns true
    // and resets the mode.
    for (int k = 1; k < 8; ++k) {
        EXPECT_FALSE(bg.update(false));
    }
    EXPECT_TRUE(bg.update(false));
    EXPECT_EQ(bg.mode, 1);
}

TEST(BackgroundTest, FailedLoadKeepsTheOldPicture) {
    advtest::device();
    ADVBackground bg;
    bg.screenWidth = 800;
    bg.screenHeight = 600;
    bg.setColor(advtest::device(), 0xFF000000, false);
    port::Texture* before = bg.current;
    // A failed load must leave both the pointer and its ownership flag as they were, or the
    // background would lose a picture it still has to draw.
    EXPECT_THROW(bg.setCurrent(advtest::device(), u"image/missing.png"), Exception);
    EXPECT_EQ(bg.current, before);
    EXPECT_TRUE(bg.ownsCurrent);
    EXPECT_THROW(bg.setNext(advtest::device(), u"image/missing.png"), Exception);
    EXPECT_EQ(bg.next, nullptr);
}

TEST(TalkAreaTest, FadeInAndOutAlphaSequence) {
    ADVTalkArea talk;
    talk.picture = advtest::picture(800, 300);
    talk.startFade(true);
    std::vector<int> alphas;
    int updates = 0;
    while (true) {
        ++updates;
        if (talk.update()) {
            break;
        }
        // Drawing follows the finish check, so 24 updates give 23 alphas, from 10 to 230 in steps
        // of 10. The ceiling of this fade is 230, not 255.
        advtest::Graphics g;
        talk.draw(g);
        alphas.push_back(port::queued(g).at(0).alpha);
    }
    EXPECT_EQ(updates, 24);
    ASSERT_EQ(alphas.size(), 23u);
    EXPECT_EQ(alphas.front(), 10);
    EXPECT_EQ(alphas.back(), 230);
    EXPECT_EQ(talk.state, ADVTalkArea::kShown);

    auto face = advtest::picture(192, 192);
    // face is a plain pointer, so the local picture must outlive the draw. It lands 30 pixels left
    // of and above the area's own position.
    talk.face = face.get();
    talk.x = 0;
    talk.y = 410;
    advtest::Graphics shown;
    talk.draw(shown);
    auto records = port::queued(shown);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].alpha, 230);
    EXPECT_EQ(records[1].x, -30);
    EXPECT_EQ(records[1].y, 380);

    talk.startFade(false);
    for (int k = 0; k < 23; ++k) {
        EXPECT_FALSE(talk.update());
    }
    EXPECT_TRUE(talk.update());
    EXPECT_EQ(talk.state, ADVTalkArea::kShown);
    EXPECT_FALSE(talk.visible) << "a fade-out ends hidden in the shown state";
}
