// A termination signal ends the run in order at any moment: while one of
// the program's own boxes holds the main thread, and while a stage loads.
// The run goes on its own thread here, as the main thread does in the
// program, and the test sends the signal.
#include "foundation/excp/Exception.h"
#include "foundation/io/KeyValueFile.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/dialog/CloseDialogManager.h"
#include "framework/dialog/MessageCloseDialog.h"
#include "framework/input/ButtonData.h"
#include "game/action/scene/ActionSceneTokoyo1.h"
#include "game/action/stage/StageData.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/graphics/DeviceFactory.h"
#include "platform/input/ScriptedInput.h"
#include "platform/time/Clock.h"
#include "platform/window/FakeWindow.h"
#include "platform/window/TerminationSignals.h"
#include "tests/game/action/map/MapFixture.h"
#include "tests/game/action/scene/StageContent.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kListLength = 30;

// Asks for stage 1 in its first update, after `before` (the test's hook).
class RequestingScene final : public llib::dxt::Scene {
public:
    using Scene::Scene;
    void init() override {}
    void registerButtons(llib::dxt::event::InputInterface*) override {}
    bool create(platform::WindowHandle*, platform::gfx::Device*) override { return true; }
    void update(llib::dxt::event::InputInterface*) override {
        if (!asked) {
            asked = true;
            if (before) {
                before();
            }
            requestScene(6);
        }
    }
    void draw(llib::dxt::DirectGraphics*) override {}
    void release() override {}

    std::function<void()> before;
    bool asked = false;
};

// Runs `body` on a thread of its own, as the program's main thread.
class Runner {
public:
    explicit Runner(std::function<void()> body)
        : thread([this, body = std::move(body)] {
              body();
              finished = true;
          }) {}
    ~Runner() { thread.join(); }
    // Waits a while for the run to end; a run held by a box that was never
    // taken down is let go (so that the test ends) and reported as not ended.
    bool waitForEnd() {
        for (int i = 0; i < 5000 && !finished; ++i) {
            std::this_thread::sleep_for(1ms);
        }
        const bool ended = finished;
        testsupport::boxes().release();
        return ended;
    }

private:
    std::atomic<bool> finished{false};
    std::thread thread;
};

class ApplicationTerminationTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::boxes().clear();
        for (const char* extension : {"ltx", "lsf"}) {
            llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
        }
        platform::installTerminationSignals();
    }
    void TearDown() override {
        platform::restoreTerminationSignals();
        testsupport::boxes().release();
        testsupport::boxes().clear();
    }

    // The stage fixture, with stage 1's list naming kListLength times a map
    // whose last layer has a short line: the loader raises its two "エラー"
    // boxes for every entry.
    void writeContent() {
        stagetest::writeStageContent(dir);
        dir.write("data/s1_m1.txt",
                  dir.read("data/s1_m1.txt") + "layer:back-back,1,image/chip_none.ltx\r\n1,2\r\n");
        const std::vector<std::u16string> entries(kListLength, u"data/s1_m1.txt");
        dir.write("data/tokoyo_stage1.dat", suiryo::action::map::test::records(entries));
    }
    // The run over a scene that asks for stage 1 at once.
    std::unique_ptr<testsupport::HeadlessGame> makeGame() {
        auto game = std::make_unique<testsupport::HeadlessGame>();
        suiryo::Application& app = game->app();
        llib::dxt::SceneList& list = app.getSceneList();
        requester = new RequestingScene(&list);
        stage = new suiryo::action::ActionSceneTokoyo1(
            &list, &app.getSetting(), &app.getPlayerData(), u"data/tokoyo_stage1.dat");
        list.add(2, requester);
        list.add(6, stage);
        return game;
    }
    // The whole run on its own thread; `threw` tells whether a library
    // exception came out of it.
    std::unique_ptr<Runner> run(testsupport::HeadlessGame& game) {
        return std::make_unique<Runner>([this, &game] {
            try {
                game.app().run();
            } catch (const llib::excp::Exception&) {
                threw = true;
            }
        });
    }
    static void waitForBoxes(std::size_t n) {
        for (int i = 0; i < 5000 && testsupport::boxes().count() < n; ++i) {
            std::this_thread::sleep_for(1ms);
        }
    }
    static void expectBothSaved() {
        EXPECT_EQ(llib::io::KeyValueFile(u"setting.env").getEntries().size(), 13u);
        EXPECT_EQ(llib::io::KeyValueFile(u"data/player_data.dat").getEntries().size(), 8u);
    }
    std::size_t mapsLoaded() const { return stage->stage ? stage->stage->maps.size() : 0; }

    testsupport::TempDir dir;
    RequestingScene* requester = nullptr;
    suiryo::action::ActionSceneTokoyo1* stage = nullptr;
    std::atomic<bool> threw{false};
};

TEST_F(ApplicationTerminationTest, SigtermWhileALoaderBoxShowsTakesItDownAndLeavesTheLoad) {
    writeContent();
    {
        auto game = makeGame();
        testsupport::boxes().hold(); // nobody answers
        auto runner = run(*game);
        waitForBoxes(1);
        std::raise(SIGTERM);
        ASSERT_TRUE(runner->waitForEnd());
        runner.reset();
        EXPECT_FALSE(threw);
        const auto records = testsupport::boxes().records();
        ASSERT_EQ(records.size(), 1u); // no further box of any later line or map
        EXPECT_EQ(records[0].caption, u"エラー");
        EXPECT_EQ(testsupport::boxes().dismissedCount(), 1u);
        // The map that was loading is finished, no later one is begun.
        EXPECT_EQ(mapsLoaded(), 1u);
        EXPECT_FALSE(game->window().exists());
    }
    expectBothSaved();
}

TEST_F(ApplicationTerminationTest, SigtermBeforeTheLoadEndsTheRunWithoutAnyBox) {
    writeContent();
    {
        auto game = makeGame();
        requester->before = [] { std::raise(SIGTERM); };
        testsupport::boxes().hold();
        auto runner = run(*game);
        ASSERT_TRUE(runner->waitForEnd());
        runner.reset();
        // No map was begun, so the stage could not be made: the run still
        // ends in order.
        EXPECT_EQ(mapsLoaded(), 0u);
        EXPECT_FALSE(threw);
        EXPECT_EQ(testsupport::boxes().count(), 0u);
    }
    expectBothSaved();
}

TEST_F(ApplicationTerminationTest, SigtermWhileALoadFailureShowsEndsTheRunInOrder) {
    writeContent();
    std::filesystem::remove("data/tokoyo_stage1.dat");
    {
        auto game = makeGame();
        testsupport::boxes().hold();
        auto runner = run(*game);
        waitForBoxes(1);
        std::raise(SIGTERM);
        ASSERT_TRUE(runner->waitForEnd());
        runner.reset();
        // The failed creation would end the run through the fatal box; a run
        // that is being ended saves and ends instead.
        EXPECT_FALSE(threw);
        const auto records = testsupport::boxes().records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].caption, u"ActionScene::create()");
        EXPECT_EQ(testsupport::boxes().dismissedCount(), 1u);
    }
    expectBothSaved();
}

TEST_F(ApplicationTerminationTest, SigtermWhileTheFatalBoxShowsTakesItDown) {
    // The game's own scenes in an empty folder: the logo cannot be made, and
    // the run ends through the fatal box, which nobody answers.
    std::filesystem::create_directory("data");
    platform::FakeClock clock(1000);
    platform::setClock(&clock);
    platform::audio::HeadlessAudioBackend audio;
    platform::audio::setAudioBackend(&audio);
    platform::gfx::SoftwareDeviceFactory devices;
    suiryo::PlatformServices services;
    services.window = std::make_unique<platform::FakeWindow>();
    services.direct3D = &devices;
    services.createInputSystem = [] { return std::make_unique<platform::ScriptedInputSystem>(); };
    testsupport::boxes().holdFrom(1);
    std::atomic<bool> normal{true};
    {
        Runner runner([&] { normal = suiryo::runProgram(std::move(services)); });
        waitForBoxes(2);
        std::raise(SIGTERM);
        EXPECT_TRUE(runner.waitForEnd());
    }
    EXPECT_FALSE(normal);
    const auto records = testsupport::boxes().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].caption, u"LogoScene::create()");
    EXPECT_EQ(records[1].caption, u"致命的なエラーが発生しました。");
    EXPECT_EQ(testsupport::boxes().dismissedCount(), 1u);
    testsupport::releaseProgramSingletons();
}

} // namespace
