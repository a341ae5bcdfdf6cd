/*
 * Checks the timing and the placing of the small HUD parts drawn over a stage. The timing tests
 * call update() in a loop until the state changes and compare the number of calls with the
 * configured speeds. The drawing tests paint one frame through the fixture and probe pixels just
 * inside and just outside the expected edges. Several of them also check that the shared centring
 * flag of the graphics context comes back as it was, because later drawing depends on it.
 */
#include "foundation/excp/Exception.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "game/action/hud/AlphaParts.h"
#include "game/action/hud/EnemyLifeDisplay.h"
#include "game/action/hud/SkillBackground.h"
#include "game/action/hud/SkillNameBanner.h"
#include "game/action/hud/TalkDisplay.h"
#include "tests/game/action/hud/HudFixture.h"
#include "tests/game/action/scene/StageContent.h"
#include "tests/support/TempDir.h"

namespace suiryo::action::hud {
namespace {

class Parts : public hudtest::HudFixture {};

TEST_F(Parts, AlphaPartsFadeInHoldReportDoneAndFadeOut) {
    AlphaParts parts(400, 300, 8, 5, 30);
    parts.texture = flat(16, 16, 0xFFFFFFFFu);
    EXPECT_FALSE(parts.update()) << "hidden";
    parts.begin(IParts::FADING_IN);
    int frames = 0;
    while (parts.state == IParts::FADING_IN) {
        EXPECT_FALSE(parts.update());
        ++frames;
    }
    // A step of 8 needs 255 / 8 = 31.9, so 32 updates, and the last one has to stop at 255 instead
    // of 256.
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(parts.texture->alpha, 255);
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(parts.update());
    }
    // The 30th holding update changes the state but still returns false; true comes from the next
    // call on and is repeated.
    EXPECT_EQ(parts.state, IParts::FINISHED);
    EXPECT_TRUE(parts.update());
    EXPECT_TRUE(parts.update());
    frame([&] { parts.draw(&graphics); });
    EXPECT_EQ(pixel(400, 300), 0xFFFFFFFFu);
    // A 16 px picture centred on (400, 300) covers 392 to 407 in x and 292 to 307 in y.
    EXPECT_EQ(pixel(392, 292), 0xFFFFFFFFu) << "centred";
    EXPECT_EQ(pixel(391, 291), 0xFF000000u);
    parts.begin(IParts::FADING_OUT);
    frames = 0;
    while (!parts.isHidden()) {
        (void)parts.update();
        ++frames;
    }
    // 51 steps of 5 take 255 to exactly 0, and the part counts as hidden one update later than
    // that.
    EXPECT_EQ(frames, 52);
    EXPECT_EQ(parts.texture->alpha, 0);
    frame([&] { parts.draw(&graphics); });
    EXPECT_EQ(pixel(400, 300), 0xFF000000u);
    EXPECT_FALSE(graphics.centred);
}

TEST_F(Parts, TheBannerHoldsSixtyOneUpdatesThenSlidesAndFades) {
    auto picture = flat(32, 8, 0xFFFFFFFFu);
    SkillNameBanner banner;
    banner.start(picture.get());
    EXPECT_EQ(banner.state, SkillNameBanner::STARTING);
    // One update leaves the starting state; it is not part of the 61 counted below.
    banner.update();
    int holding = 0;
    while (banner.state == SkillNameBanner::HOLDING) {
        banner.update();
        ++holding;
    }
    EXPECT_EQ(holding, 61);
    ASSERT_EQ(banner.state, SkillNameBanner::SLIDING);
    int sliding = 0;
    while (banner.state == SkillNameBanner::SLIDING) {
        banner.update();
        ++sliding;
        // The update that ends the slide also clears the texture pointer, so the alpha may be read
        // only while the state is still SLIDING.
        if (banner.state == SkillNameBanner::SLIDING) {
            EXPECT_EQ(banner.texture->alpha, 255 - 30 * sliding);
            EXPECT_EQ(banner.offset, 2 * sliding);
        }
    }
    // After 8 updates the alpha is 255 - 240 = 15 and the offset 16; a ninth step of 30 would go
    // below zero, so the banner ends there.
    EXPECT_EQ(sliding, 9);
    EXPECT_EQ(banner.texture, nullptr);

    banner.start(nullptr);
    EXPECT_EQ(banner.state, SkillNameBanner::OFF);
    banner.update();
    EXPECT_EQ(banner.state, SkillNameBanner::OFF);
}

TEST_F(Parts, TheBannerDrawsAtItsCornerWhileHolding) {
    auto picture = flat(32, 8, 0xFFFFFFFFu);
    // A picture left transparent by an earlier fade must show again, so start() or the drawing has
    // to make it opaque.
    picture->setAlpha(0);
    SkillNameBanner banner;
    banner.start(picture.get());
    // Set to the opposite of what the banner needs: drawn centred, the picture would also cover x
    // 124.
    graphics.centred = true;
    frame([&] { banner.draw(&graphics); });
    EXPECT_EQ(pixel(125, 105), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(124, 105), 0xFF000000u);
    EXPECT_TRUE(graphics.centred);
}

TEST_F(Parts, TheEnemyLifeBarShowsTheLifeLeftAndRestoresCentring) {
    EnemyLifeDisplay display;
    display.create(device.get());
    graphics.centred = true;
    // The bar is 40 px wide around x 100, so it covers 80 to 119. A life of 25 out of 100 fills 10
    // px, 80 to 89, and the rest shows the back colour.
    frame([&] { display.draw(&graphics, 100, 50, 40, 25, 100); });
    EXPECT_EQ(pixel(80, 50), 0xFFFFFF00u);
    EXPECT_EQ(pixel(89, 50), 0xFFFFFF00u);
    EXPECT_EQ(pixel(90, 50), 0xFFFF0000u);
    EXPECT_EQ(pixel(119, 50), 0xFFFF0000u);
    EXPECT_EQ(pixel(120, 50), 0xFF000000u);
    EXPECT_EQ(pixel(100, 51), 0xFF000000u) << "one pixel high";
    EXPECT_EQ(pixel(79, 50), 0xFF000000u);
    EXPECT_TRUE(graphics.centred);
}

// The two parts a stage loads but shows only when asked: the talk area at
// the bottom (alpha 200) and the sepia background once selected.
TEST_F(Parts, TheTalkAreaAndTheSepiaBackgroundLoadAndDrawWhereAsked) {
    testsupport::TempDir dir;
    llib::security::PasswordStore::put("ltx", llib::security::kContentScrambleValue);
    llib::security::PasswordStore::put("lsf", llib::security::kContentScrambleValue);
    stagetest::writePicture(dir, "image/talk_area.ltx", 800, 128, 0xFF0000FFu);
    TalkDisplay talk;
    // The screen size has to be set before create(), as the position checked below is derived from
    // it.
    talk.screenWidth = 800;
    talk.screenHeight = 600;
    talk.create(device.get());
    EXPECT_EQ(talk.height, 128);
    EXPECT_EQ(talk.y, 600 - 64 - 10);
    EXPECT_EQ(talk.texture->alpha, 200);
    frame([&] { talk.draw(graphics); });
    // Blue 255 at alpha 200 over black gives 200, which is 0xC8. The top edge lies at y 526, so 74
    // of the 128 rows fall on the screen.
    EXPECT_EQ(pixel(400, 600 - 74 + 10), 0xFF0000C8u) << "queued, at its top-left corner";
    EXPECT_EQ(pixel(400, 600 - 74 - 1), 0xFF000000u);

    SkillBackground background;
    // The sepia picture is not written yet, so create() throws; the same object can be created
    // again once the file exists.
    EXPECT_THROW(background.create(device.get()), llib::excp::FileNotFoundException);
    stagetest::writePicture(dir, "image/map_sepia.lsf", 800, 600, 0xFF806040u);
    background.create(device.get());
    EXPECT_FALSE(background.hasPicture()) << "nothing selects it";
    frame([&] { background.draw(&graphics); });
    EXPECT_EQ(pixel(400, 300), 0xFF000000u);
    background.select(1);
    frame([&] { background.draw(&graphics); });
    EXPECT_EQ(pixel(400, 300), 0xFF806040u);
    // An index without a picture leaves nothing selected, even though one was showing before.
    background.select(7);
    EXPECT_FALSE(background.hasPicture());
}

} // namespace
} // namespace suiryo::action::hud
