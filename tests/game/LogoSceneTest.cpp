#include "framework/scene/LogoScene.h"

#include "foundation/security/PasswordStore.h"
#include "tests/framework/graphics/GraphicsFixtures.h"
#include "tests/framework/scene/RecordingScene.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>

namespace {

constexpr std::uint32_t kLogoColour = 0xFF336699;

class LogoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::boxes().clear();
        llib::security::PasswordStore::put("lsf", 0x1234A5);
    }
    void TearDown() override {
        llib::security::PasswordStore::put("lsf", 0);
        testsupport::boxes().clear();
    }
    void writeLogo() {
        dir.write("image/logo.lsf",
                  testsupport::container(
                      testsupport::pngOf(800, 600, [](int, int) { return kLogoColour; }), 0xA5, 800,
                      600));
    }
    void addScenes(testsupport::HeadlessGame& g) {
        auto& list = g.app().getSceneList();
        list.add(1, new llib::dxt::scene::LogoScene(&list));
        list.add(2, new testscene::RecordingScene(&list, "menu", log));
    }
    bool menuIsCurrent(testsupport::HeadlessGame& g) const {
        return dynamic_cast<testscene::RecordingScene*>(g.app().getCurrentScene()) != nullptr;
    }

    testsupport::TempDir dir;
    std::vector<std::string> log;
};

TEST_F(LogoSceneTest, FadesInHoldsFadesOutAndHandsOverAfter165Frames) {
    writeLogo();
    testsupport::HeadlessGame g;
    addScenes(g);
    ASSERT_TRUE(g.startUp());
    struct Frame {
        int number;
        std::uint32_t pixel;
    } expected[] = {
        {52, kLogoColour},  // the first frame of the hold: no overlay
        {113, kLogoColour}, // the last frame of the hold
        {165, 0xFF000000},  // the fade-out ends fully black
    };
    g.step();
    // Frame 1: overlay alpha 250 leaves 5/255 of the logo.
    EXPECT_LT(g.pixel(400, 300) & 0xFF, 0x08u);
    EXPECT_GT(g.pixel(400, 300) & 0xFF, 0x00u);
    EXPECT_FALSE(menuIsCurrent(g));
    const Frame* next = expected;
    // The logo hands over on update 165 exactly: the menu is current from
    // that frame on and on none before it.
    for (int frame = 2; frame <= 170; ++frame) {
        g.pressMask(0x3FFF); // input never shortens the logo
        ASSERT_TRUE(g.step());
        ASSERT_EQ(menuIsCurrent(g), frame >= 165) << "frame " << frame;
        if (next != std::end(expected) && next->number == frame) {
            EXPECT_EQ(g.pixel(400, 300), next->pixel) << "frame " << frame;
            ++next;
        }
    }
    EXPECT_EQ(next, std::end(expected));
    EXPECT_EQ(std::count(log.begin(), log.end(), "menu:update"), 5);
}

TEST_F(LogoSceneTest, AMissingLogoShowsItsBoxAndFailsTheStart) {
    testsupport::HeadlessGame g;
    addScenes(g);
    try {
        (void)g.startUp();
        FAIL();
    } catch (const llib::excp::Exception& e) {
        EXPECT_EQ(e.getMessage(), u"Scene作成中に問題が起こりました。");
    }
    const auto records = testsupport::boxes().records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().caption, u"LogoScene::create()");
    // Shown before the window is: no owner, so it is centred on the screen
    // rather than on the hidden window off the screen.
    EXPECT_EQ(records.front().owner, nullptr);
    EXPECT_NE(records.front().text.find(u"logo.lsf"), std::u16string::npos);
}

} // namespace
