/*
 * Checks the combo counter's timing, its digits and its layout. setCount() splits a count into
 * digits and moves the display between counting and holding, while step() runs the pops, the hold
 * and the fade. The first group of tests uses digits without pictures; the second adds textures
 * and a device to check alpha, drawing and the positions set by create(). Digit 0 is the ones
 * digit.
 */
#include "game/action/hud/ComboDisplay.h"

#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "tests/game/action/hud/HudFixture.h"
#include "tests/game/action/scene/StageContent.h"
#include "tests/support/TempDir.h"

namespace suiryo::action::hud {
namespace {

// A display over four digits without pictures: the timing and digit logic.
class Combo : public ::testing::Test {
protected:
    // Stands in for create(), which needs a device and pictures; setCount() and step() work on
    // these digits.
    Combo() {
        for (auto& n : display.numbers) {
            n = std::make_unique<ComboNumber>();
        }
    }
    ComboNumber& digit(int i) { return *display.numbers[static_cast<std::size_t>(i)]; }
    // The count goes in before the step, so a changed digit has already made its first pop step
    // when the frame ends.
    void frame(int count) {
        display.setCount(count);
        display.step();
    }

    ComboDisplay display;
};

// From 9 to 10 both digits change, the second one from hidden, so both pop. From 10 to 11 only the
// ones digit changes and the tens digit stays at rest. The 12 frames between let a pop of at most
// 11 steps finish.
TEST_F(Combo, OnlyDigitsThatChangePop) {
    frame(9);
    EXPECT_EQ(digit(0).state, ComboNumber::POPPING);
    EXPECT_EQ(digit(1).state, ComboNumber::HIDDEN);
    for (int i = 0; i < 12; ++i) {
        frame(9);
    }
    EXPECT_EQ(digit(0).state, ComboNumber::SHOWN);
    EXPECT_FLOAT_EQ(digit(0).scale, 1.0f);
    frame(10);
    EXPECT_EQ(digit(0).state, ComboNumber::POPPING);
    EXPECT_EQ(digit(1).state, ComboNumber::POPPING);
    EXPECT_EQ(digit(0).digit, 0);
    EXPECT_EQ(digit(1).digit, 1);
    EXPECT_FLOAT_EQ(digit(0).scale, 2.8f);
    for (int i = 0; i < 12; ++i) {
        frame(10);
    }
    frame(11);
    EXPECT_EQ(digit(0).state, ComboNumber::POPPING);
    EXPECT_EQ(digit(1).state, ComboNumber::SHOWN);
}

// 12345 leaves 2345, with the 5 in digit 0 and the 2 in digit 3.
TEST_F(Combo, LargeCountsShowTheirLastFourDigits) {
    frame(12345);
    EXPECT_EQ(digit(3).digit, 2);
    EXPECT_EQ(digit(2).digit, 3);
    EXPECT_EQ(digit(1).digit, 4);
    EXPECT_EQ(digit(0).digit, 5);
}

// The scale falls by 0.2 a step from 3: 2.8 after the first step and 1.0 after the tenth. By the
// eleventh step the digit counts as shown.
TEST_F(Combo, PopScaleRunsFromThreeDownToOne) {
    display.setCount(1);
    std::vector<float> scales;
    for (int i = 0; i < 11; ++i) {
        display.step();
        scales.push_back(digit(0).scale);
    }
    EXPECT_FLOAT_EQ(scales[0], 2.8f);
    EXPECT_FLOAT_EQ(scales[9], 1.0f);
    EXPECT_EQ(digit(0).state, ComboNumber::SHOWN);
}

TEST_F(Combo, TheHoldEndsAtTheSixtySecondStepAndTheFadeTakesElevenFrames) {
    frame(3);
    display.setCount(0); // restarts counting with nothing shown
    EXPECT_EQ(display.state, ComboDisplay::COUNTING);
    // Only a second zero in a row starts the hold.
    display.setCount(0);
    ASSERT_EQ(display.state, ComboDisplay::HOLDING);
    int calls = 0;
    while (display.state == ComboDisplay::HOLDING) {
        display.step();
        ++calls;
        ASSERT_LT(calls, 100);
    }
    EXPECT_EQ(calls, 62);
    EXPECT_EQ(digit(0).state, ComboNumber::FADING);
}

class ComboDraw : public hudtest::HudFixture {};

// Runs one fade to its end, then breaks off a second one with a new combo.
TEST_F(ComboDraw, FadeLastsElevenFramesAndANewComboResetsTheDigits) {
    ComboDisplay display;
    display.labelTexture = flat(64, 16, 0xFFFFFFFFu);
    for (auto& n : display.numbers) {
        n = std::make_unique<ComboNumber>();
    }
    display.setCount(7);
    display.setCount(0);
    display.setCount(0);
    // The 62 steps of the hold, which leave the display at the start of its fade.
    for (int i = 0; i < 62; ++i) {
        display.step();
    }
    ASSERT_EQ(display.state, ComboDisplay::FADING);
    int frames = 0;
    while (display.state == ComboDisplay::FADING) {
        display.step();
        ++frames;
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(display.labelTexture->alpha, 0);

    // Fading again, then a new combo: the label is full and the digits reset.
    display.setCount(4);
    display.setCount(0);
    display.setCount(0);
    // 62 steps of hold and 3 of fade, so the label and digits are partly faded when the new combo
    // arrives.
    for (int i = 0; i < 65; ++i) {
        display.step();
    }
    ASSERT_EQ(display.state, ComboDisplay::FADING);
    display.setCount(2);
    EXPECT_EQ(display.labelTexture->alpha, 255);
    EXPECT_EQ(display.numbers[0]->holder.alpha, 255);
    EXPECT_EQ(display.numbers[0]->digit, 2);
    EXPECT_EQ(display.numbers[0]->state, ComboNumber::POPPING);
    EXPECT_EQ(display.state, ComboDisplay::COUNTING);
    // Set by hand because create() was not called for this display.
    display.x = 400;
    display.y = 75;
    frame([&] { display.draw(&graphics); });
    EXPECT_EQ(pixel(400, 75), 0xFFFFFFFFu) << "label centred at its position";
    EXPECT_TRUE(graphics.centred);
}

TEST_F(ComboDraw, TheLabelSitsAtTheRightAndTheDigitsAThirdOfACellApartLeftOfIt) {
    testsupport::TempDir dir;
    // Has to be stored before create() reads the two pictures.
    llib::security::PasswordStore::put("ltx", llib::security::kContentScrambleValue);
    stagetest::writePicture(dir, "image/combo_num.ltx", 320, 32, 0xFFFFFFFFu);
    stagetest::writePicture(dir, "image/combo_hit.ltx", 102, 40, 0xFFFFFFFFu);
    ComboDisplay display;
    display.create(device.get(), 800, 600);
    // The label: 800 - 102 / 2 across, 600 / 8 down. Digit i at
    // 749 - 32 (i + 1) / 3 - 102 / 4.
    EXPECT_EQ(display.x, 749);
    EXPECT_EQ(display.y, 75);
    // Integer division cuts each term: digit 0 is 749 - 10 - 25 = 714 and digit 3 is 749 - 42 - 25
    // = 682. The gaps are therefore 11, 11 and 10.
    const std::int32_t expectedX[4] = {714, 703, 692, 682};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_NE(display.numbers[i], nullptr);
        EXPECT_EQ(display.numbers[i]->x, expectedX[i]) << i;
        EXPECT_EQ(display.numbers[i]->y, 75) << i;
        EXPECT_EQ(display.numbers[i]->state, ComboNumber::HIDDEN) << i;
    }
}

} // namespace
} // namespace suiryo::action::hud
