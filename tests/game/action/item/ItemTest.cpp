/*
 * Checks the items of a stage: the cherry's lifetime, the scrolls' values, and spirits that are
 * pulled in and absorbed. Simple rules are tested on single objects by calling update(), homeTo()
 * or absorbStep() directly. The tests that need a player build a StageFixture and run whole frames
 * through the manager, which moves the spirits, lets the receiver take their value and advances
 * its effect counter. The receiver's particles and drawing are tested on a receiver without a
 * manager.
 */
#include "foundation/util/TrigonometricalFunctionList.h"
#include "framework/component/Particle.h"
#include "framework/graphics/DirectGraphics.h"
#include "game/action/item/Cherry.h"
#include "game/action/item/EvilSpirit.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/item/Scrolls.h"
#include "platform/graphics/DeviceFactory.h"
#include "tests/game/action/manager/ActionFixtures.h"

#include <gtest/gtest.h>

namespace suiryo::action::testing {
namespace {

class ItemTest : public ::testing::Test {
protected:
    // Runs before each test, so code that reads the table finds it filled even when one test is
    // run alone.
    void SetUp() override { llib::util::TrigonometricalFunctionList::initialize(); }
};

TEST_F(ItemTest, ADroppedCherryBlinksForItsLastTwoFifthsAndVanishesAt600) {
    StageFixture f;
    auto* picture = fakePicture(1, 32);
    ASSERT_TRUE(f.cache.add(u"image/cherry.ltx", picture));
    item::Cherry cherry;
    // The manager has to be set before loadImage(), which finds the picture in the cache that the
    // manager points to.
    cherry.manager = &f.manager;
    cherry.lifetime = item::Cherry::kDropLifetime;
    cherry.loadImage();
    ASSERT_EQ(cherry.picture->texture, picture);
    EXPECT_EQ(cherry.value, 20);
    std::vector<int> toggles;
    std::int32_t alpha = cherry.picture->alpha;
    int update = 0;
    bool gone = false;
    while (!gone && update < 1000) {
        ++update;
        gone = cherry.update();
        // A blink is seen as a change of alpha against the previous update, so the list holds the
        // update numbers at which it switched.
        if (cherry.picture->alpha != alpha) {
            toggles.push_back(update);
            alpha = cherry.picture->alpha;
        }
    }
    EXPECT_EQ(update, 600);
    ASSERT_FALSE(toggles.empty());
    // Blinking starts at 600 x 3/5 = 360. One switch every 10 updates up to 590 makes (590 - 360)
    // / 10 + 1 = 24.
    EXPECT_EQ(toggles.front(), 360);
    EXPECT_EQ(toggles.back(), 590);
    EXPECT_EQ(toggles.size(), 24u);
    // Items stay where they are made.
    EXPECT_EQ(cherry.y, 0);
}

TEST_F(ItemTest, AnItemWithoutLifetimeStays) {
    item::MitibikiNoSho scroll;
    EXPECT_EQ(scroll.x, -100);
    EXPECT_EQ(scroll.y, -100);
    EXPECT_EQ(scroll.value, 1);
    EXPECT_EQ(scroll.scrollId, 352264);
    // 2000 updates are well beyond the 600 of a dropped item, so a lifetime applied by default
    // would show up here.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_FALSE(scroll.update());
    }
    EXPECT_EQ(item::RengeNoSho(0).value, 0);
    EXPECT_EQ(item::TengeNoSho().scrollId, 352263);
}

TEST_F(ItemTest, SpiritsAreDrawnInWithinThreeHundredPixelsFasterWhenCloser) {
    // The speed is (1 - d2 / 90000) x 5, and the movement is cut to whole pixels toward zero: 3.75
    // gives 3 and -4.44 gives -4, not -5. Beyond 300 px the formula turns negative and would push
    // the spirit away, so the range limit is needed.
    struct Case {
        std::int32_t dx, dy;
        std::int32_t movedX, movedY;
    };
    const Case cases[] = {
        {300, 0, 0, 0},   // d2 = 90000: speed 0
        {301, 0, 0, 0},   // out of range
        {0, -300, 0, 0},  // straight up, speed 0
        {150, 0, 3, 0},   // (1 - 0.25) x 5 = 3.75
        {30, 0, 4, 0},    // 4.95
        {3, 0, 3, 0},     // passes the target: settles on it
        {-100, 0, -4, 0}, // (1 - 1/9) x 5 = 4.44
        {100, 100, 2, 2}, // 45 degrees: 3.89 x 0.707
    };
    for (const Case& c : cases) {
        // homeTo() moves the spirit, so each case starts with a new one at (500, 500).
        item::EvilSpirit spirit(100);
        spirit.x = 500;
        spirit.y = 500;
        spirit.homeTo(500 + c.dx, 500 + c.dy);
        EXPECT_EQ(spirit.x - 500, c.movedX) << c.dx << "," << c.dy;
        EXPECT_EQ(spirit.y - 500, c.movedY) << c.dx << "," << c.dy;
    }
}

TEST_F(ItemTest, ASpiritOfHundredGivesFourThenOneAFrame) {
    item::EvilSpirit spirit(100);
    EXPECT_FLOAT_EQ(spirit.spiritScale, 2.0f);
    std::vector<std::int32_t> amounts;
    std::int32_t total = 0;
    while (spirit.value > 0) {
        amounts.push_back(spirit.absorbStep());
        total += amounts.back();
    }
    // 100 / 50 = 2, squared, gives 4 in the first step. The 96 left then go one at a time, also
    // below 50 where the whole fiftieths are 0, so it takes 1 + 96 = 97 steps.
    EXPECT_EQ(amounts.size(), 97u);
    EXPECT_EQ(amounts.front(), 4);
    EXPECT_EQ(amounts[1], 1);
    EXPECT_EQ(total, 100);
    EXPECT_EQ(spirit.state, item::EvilSpirit::ABSORBED);
    // update() returning true is how an object reports that it is finished.
    EXPECT_TRUE(spirit.update()) << "used up";
    // A big spirit gives the square of its fiftieths.
    item::EvilSpirit big(500);
    EXPECT_EQ(big.absorbStep(), 100);
    EXPECT_EQ(big.value, 400);
}

TEST_F(ItemTest, SpiritsRiseEverySecondFrameAndTurnWhileAbsorbed) {
    item::EvilSpirit spirit(10);
    spirit.y = 100;
    for (int i = 0; i < 10; ++i) {
        (void)spirit.update();
    }
    // Up is toward smaller y: 10 updates lift it by 5 pixels. A free spirit does not turn.
    EXPECT_EQ(spirit.y, 95);
    EXPECT_EQ(spirit.rotation, 0);
    spirit.state = item::EvilSpirit::ABSORBED;
    for (int i = 0; i < 80; ++i) {
        (void)spirit.update();
    }
    // 80 updates of 5 degrees make 400, and the angle wraps at 360, which leaves 40.
    EXPECT_EQ(spirit.rotation, 400 - 360);
}

// The manager's order: the pull settles the spirit on the receiver, its own
// step then lifts it a pixel on every second frame, and the absorption needs
// it exactly on the receiver. So it is absorbed on alternate frames only.
TEST_F(ItemTest, ASoakingPlayerAbsorbsASpiritThroughTheManager) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    auto& receiver = *f.manager.spiritReceiver;
    auto* spirit = new item::EvilSpirit(100);
    spirit->manager = &f.manager;
    // Puts the spirit 40 px to the side of the point (29, 18) from the player's position, so it
    // has to be pulled in before it can be absorbed.
    spirit->x = kaya.x + 29 + 40;
    spirit->y = kaya.y + 18;
    f.manager.sprits.push_back(spirit);
    // The effect counter starts at 0 with an absorption only while it is
    // off, runs up to 70, goes off and starts again with the next one.
    int frames = 0;
    int restarts = 0;
    std::int32_t before = receiver.effectCounter;
    while (!f.manager.sprits.empty() && frames < 1000) {
        (void)f.frame(kSoak);
        ++frames;
        const std::int32_t now = receiver.effectCounter;
        // From 0 to 69 the counter must go up by exactly one, even when another absorption happens
        // in that frame. Only from -1 or 70 may it go off or start again at 0.
        if (before >= 0 && before < 70) {
            ASSERT_EQ(now, before + 1) << "frame " << frames;
        } else {
            ASSERT_TRUE(now == -1 || now == 0) << "frame " << frames << ": " << now;
            restarts += now == 0 ? 1 : 0;
        }
        before = now;
    }
    EXPECT_EQ(receiver.flowerValue, 100);
    // 97 absorbing steps on alternate frames take about 194 frames, and the pull over 40 px at
    // about 4 px a frame adds roughly 10 more.
    EXPECT_GT(frames, 190);
    EXPECT_LT(frames, 220);
    // About 200 frames of absorbing: three runs of 71 frames.
    EXPECT_EQ(restarts, 3);
}

TEST_F(ItemTest, TheFlowerStopsAtAThousandAndAHitStopsTheAbsorbing) {
    StageFixture f;
    auto& kaya = f.makePlayer();
    auto& receiver = *f.manager.spiritReceiver;
    receiver.flowerValue = 998;
    auto* spirit = new item::EvilSpirit(100);
    spirit->manager = &f.manager;
    f.manager.sprits.push_back(spirit);
    (void)f.frame(kSoak);
    // Placed only after the soaking frame, because the frame itself moves the spirit and absorbing
    // needs it exactly on the receiver.
    spirit->x = receiver.x;
    spirit->y = receiver.y;
    f.manager.absorbSpirits();
    // 998 + 4 is cut to 1000, yet the spirit still loses the full 4, so the surplus is gone.
    EXPECT_EQ(receiver.flowerValue, 1000);
    EXPECT_EQ(receiver.effectCounter, 0);
    EXPECT_EQ(spirit->value, 96);

    kaya.takeDamage(5, 0, 0, 0);
    EXPECT_EQ(receiver.flags, 0);
    EXPECT_EQ(receiver.effectCounter, -1);
    // The hit resets the receiver at once, but the spirit is set free only by the manager's next
    // update.
    f.manager.update(nullptr);
    EXPECT_EQ(spirit->state, item::EvilSpirit::FREE) << "free again with what is left";
    EXPECT_EQ(spirit->value, 96);
}

TEST_F(ItemTest, TheReceiverEmitsThreePiecesWhileAbsorbing) {
    item::EvilSpiritReceiver receiver;
    receiver.flags = obj::SOAKING;
    receiver.effectCounter = 0;
    receiver.screenX = 100;
    receiver.screenY = 200;
    receiver.facingRight = true;
    std::vector<std::int32_t> startX;
    for (int i = 0; i < 71; ++i) {
        const std::size_t before = receiver.particles.size();
        (void)receiver.update();
        // A new particle is noticed by the list growing, which works only while no older one
        // leaves in the same update.
        if (receiver.particles.size() > before) {
            startX.push_back(receiver.particles.back()->startX);
        }
    }
    EXPECT_EQ(startX, (std::vector<std::int32_t>{100, 103, 97}));
    // 70 updates take the counter from 0 to 70 and the 71st turns it off.
    EXPECT_EQ(receiver.effectCounter, -1) << "off at 70";
    // No new pieces come while the counter is off, so these updates just let the remaining ones
    // run out.
    for (int i = 0; i < 40; ++i) {
        (void)receiver.update();
    }
    EXPECT_TRUE(receiver.particles.empty());
}

TEST_F(ItemTest, TheReceiverShowsOnlyWhileAbsorbing) {
    auto device = platform::gfx::SoftwareDeviceFactory().create({});
    llib::dxt::DirectGraphics graphics(device.get());
    item::EvilSpiritReceiver receiver;
    // The fake picture has no pixels, which is enough here: the test looks only at the queued
    // quads and never flushes them.
    receiver.pieceTexture = fakePicture(1, 32);
    receiver.screenX = 120;
    receiver.screenY = 80;
    EXPECT_FALSE(receiver.draw(graphics));
    EXPECT_TRUE(graphics.quadQueue.empty());
    receiver.flags = obj::SOAKING;
    receiver.effectCounter = 0;
    (void)receiver.update();
    // The single update at counter 0 has already emitted the first particle, hence two quads, with
    // the piece itself queued first.
    EXPECT_TRUE(receiver.draw(graphics));
    ASSERT_EQ(graphics.quadQueue.size(), 2u) << "the piece and one particle";
    EXPECT_EQ(graphics.quadQueue[0].x, 120.0f);
    EXPECT_EQ(graphics.quadQueue[0].y, 80.0f);
    EXPECT_EQ(graphics.quadQueue[0].blendMode, llib::dxt::DirectGraphics::BLEND_ADD);
    // Drops the quads that point to the picture without pixels before the graphics context goes
    // away.
    graphics.quadQueue.clear();
}

} // namespace
} // namespace suiryo::action::testing
