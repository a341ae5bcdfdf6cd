#include "game/menu/EasyMenuScene.h"

#include "foundation/excp/Exception.h"
#include "framework/component/SelectGroup.h"
#include "framework/input/ButtonData.h"
#include "game/config/EasyConfigScene.h"
#include "game/data/PlayerData.h"
#include "sound/ISound.h"
#include "tests/game/menu/MenuSceneFixture.h"
#include "tests/support/Headless.h"

#include <filesystem>
#include <vector>

namespace menutest {
namespace {

using suiryo::menu::EasyMenuScene;

constexpr std::int32_t kUp = 1, kDown = 2, kZ = 16, kX = 32;
// Inside each entry's picture: entries at y 300, 337 and 374 (32-pixel
// looks, 5 apart).
constexpr int kEntryX = 110;
constexpr int entryY(int i) {
    return 310 + 37 * i;
}

class EasyMenuSceneTest : public MenuSceneTest {
protected:
    EasyMenuScene& menu() { return dynamic_cast<EasyMenuScene&>(*game->app().getCurrentScene()); }
    // The selected entry, read from the screen.
    int shownSelection() {
        int found = -1;
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t p = pixel(kEntryX, entryY(i));
            EXPECT_TRUE(p == normalLook(kMenuStart + i) || p == selectedLook(kMenuStart + i)) << i;
            if (p == selectedLook(kMenuStart + i)) {
                EXPECT_EQ(found, -1);
                found = i;
            }
        }
        return found;
    }
};

// The fade adds 3 an update; the update that takes it past 255 opens the
// menu, so the 86th update is the first with the entries.
TEST_F(EasyMenuSceneTest, FadesInFromBlackOverEightySixUpdatesWithTheEntriesHidden) {
    start();
    struct Check {
        int frame;
        std::int32_t state;
        std::int32_t fade;
    } checks[] = {{1, 2, 3}, {42, 2, 126}, {85, 2, 255}, {86, 8, 0}};
    int done = 0;
    for (const Check& c : checks) {
        updates(c.frame - done - 1);
        frame();
        done = c.frame;
        EXPECT_EQ(menu().state, c.state) << c.frame;
        EXPECT_EQ(menu().fade, c.fade) << c.frame;
        const std::uint32_t p = pixel(kEntryX, entryY(0));
        if (c.state == 2) {
            // Black over the title at alpha 255 - fade; no entry underneath.
            EXPECT_NE(p, selectedLook(kMenuStart));
            EXPECT_EQ(pixel(700, 50), c.fade == 255 ? kTitle : p);
        } else {
            EXPECT_EQ(p, selectedLook(kMenuStart));
        }
    }
    EXPECT_EQ(pixel(700, 50), kTitle);
}

TEST_F(EasyMenuSceneTest, SelectionMovesOncePerPressAndWraps) {
    start();
    updates(85);
    frame();
    ASSERT_EQ(menu().state, 8);
    struct Step {
        std::int32_t mask;
        int frames;
        int selected;
    } steps[] = {{kDown, 10, 1}, {0, 1, 1},   {kDown, 1, 2}, {0, 1, 2},  {kDown, 1, 0},
                 {0, 1, 0},      {kUp, 1, 2}, {0, 1, 2},     {kUp, 3, 1}};
    EXPECT_EQ(shownSelection(), 0);
    for (const Step& s : steps) {
        frames(s.frames, s.mask);
        EXPECT_EQ(menu().menu->index, s.selected);
        EXPECT_EQ(shownSelection(), s.selected);
    }
}

TEST_F(EasyMenuSceneTest, DecideDuringTheFadeDoesNothingButHeldAtItsEndStarts) {
    start();
    auto& progress = game->app().getPlayerData();
    updates(84, kZ); // pressed all through the fade: nothing happens
    frame(kZ);
    EXPECT_EQ(currentId(), 2);
    EXPECT_EQ(menu().state, 2);
    progress.hasSkillN = progress.hasSkillJN = true;
    progress.scrollIds = {3};
    progress.counter = 7;
    ASSERT_TRUE(sounds->holdsSE(u"sound/start.wav"));
    llib::sound::ISound* start = menu().startSound;
    ASSERT_NE(start, nullptr);

    const std::uint64_t sleptBefore = game->clock().slept();
    frame(kZ); // the fade ends and the held button decides in the same update
    const std::uint64_t slept = game->clock().slept() - sleptBefore;
    EXPECT_GE(slept, 1000u);
    EXPECT_LT(slept, 1000u + 20u); // the pause, then at most one frame's pacing
    EXPECT_EQ(currentId(), 4);
    EXPECT_FALSE(progress.hasSkillN || progress.hasSkillJN);
    EXPECT_TRUE(progress.scrollIds.empty());
    EXPECT_EQ(progress.counter, 3);
    // The switch to the prologue emptied the sound caches.
    EXPECT_FALSE(sounds->holdsSE(u"sound/start.wav"));
}

TEST_F(EasyMenuSceneTest, ConfigurationKeepsTheStartSoundPlayingAndEndQuits) {
    start();
    updates(86);
    tap(kDown);
    frame(kZ);
    EXPECT_EQ(currentId(), 3);
    EXPECT_TRUE(sounds->holdsSE(u"sound/start.wav"));
    llib::sound::ISound* start = sounds->getStartSE();
    EXPECT_TRUE(start->isPlaying());
    EXPECT_LT(game->clock().slept(), 1000u); // no pause on this path
    // The keep-sounds mark spared one switch only.
    EXPECT_TRUE(game->app().getSceneList().clearSounds);

    // Back in the menu (a new fade-in), the end entry quits without asking.
    dynamic_cast<suiryo::config::EasyConfigScene&>(*game->app().getCurrentScene()).exitCode = 3;
    frame();
    ASSERT_EQ(currentId(), 2);
    EXPECT_EQ(menu().state, 2);
    updates(86);
    tap(kUp);
    EXPECT_FALSE(frame(kZ));
    EXPECT_TRUE(game->ended());
    EXPECT_EQ(testsupport::boxes().count(), 0u);
}

TEST_F(EasyMenuSceneTest, DecidesWithTheFirstButtonOfButtonData) {
    dir.write("setting.env", std::string());
    start();
    // An empty settings file keeps attack on Z; another mask in entry 1
    // is taken at the next init.
    llib::dxt::event::ButtonData::set(1, kX);
    menu().init();
    menu().registerButtons(game->app().getInput());
    updates(86);
    frames(2, kZ);
    EXPECT_EQ(currentId(), 2);
    frame(kX);
    EXPECT_EQ(currentId(), 4);
}

TEST_F(EasyMenuSceneTest, AMissingPictureEndsInTheErrorBoxAndTheFatalSwitch) {
    std::filesystem::remove("image/menu_end.ltx");
    game = std::make_unique<testsupport::HeadlessGame>();
    auto& list = game->app().getSceneList();
    list.add(2, new EasyMenuScene(&list, &game->app().getSetting(), &game->app().getPlayerData()));
    EXPECT_THROW((void)game->startUp(), llib::excp::Exception);
    ASSERT_EQ(testsupport::boxes().count(), 1u);
    EXPECT_EQ(testsupport::boxes().records()[0].caption, u"EasyMenuScene::create()");
}

} // namespace
} // namespace menutest
