#pragma once

#include "game/action/scene/ActionScene.h"
#include "tests/game/action/scene/StageContent.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace stagetest {

// The program over the headless platform in a fresh working directory with
// the stage fixture content. Scenes 2 and 8 are stand-ins; 6 and 7 are the
// two real stages. The run starts at scene 2 and goes to a stage at once.
class StageSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the run (after the test changed the files, if it wants) and
    // makes scene `id` current; false when that failed.
    [[nodiscard]] bool start(std::int32_t id = 6, std::int32_t stage1Enemy = 0,
                             bool writeContent = true);
    // One frame with these buttons held (every poll of the frame sees them).
    bool frame(std::int32_t mask = 0);
    void frames(int n, std::int32_t mask = 0);
    // A press in one frame, released in the next.
    void tap(std::int32_t mask);
    // Runs frames until the fade-in has ended.
    void playing();
    std::uint32_t pixel(int x, int y) { return game->pixel(x, y); }
    // The settings' masks (a run without "setting.env" has its own defaults).
    std::int32_t pauseKey() { return game->app().getSetting().pause; }
    std::int32_t decideKey() { return game->app().getSetting().attack; }
    // The current scene as a stage, or null.
    suiryo::action::ActionScene* scene() const;
    std::int32_t currentId() const;

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::HeadlessGame> game;
    llib::dxt::Scene* title = nullptr;
    llib::dxt::Scene* epilogue = nullptr;
};

} // namespace stagetest
