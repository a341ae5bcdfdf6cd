/*
 * Drives a stage test through a headless run of the program. SetUp() registers the scramble
 * values, and start() then writes content if asked, builds the game, adds four scenes and runs the
 * first frame. From there frame() is the one step that frames(), tap() and playing() repeat. These
 * and the queries dereference `game`, so start() must come first.
 */
#include "tests/game/action/scene/StageSceneFixture.h"

#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "game/action/scene/ActionSceneTokoyo1.h"
#include "game/action/scene/ActionSceneTokoyo2.h"
#include "tests/game/StandInScene.h"
#include "tests/support/Headless.h"

namespace stagetest {

using StandIn = gametest::StandInScene;

void StageSceneTest::SetUp() {
    testsupport::boxes().clear();
    for (const char* extension : {"ltx", "lsf"}) {
        llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
    }
}

void StageSceneTest::TearDown() {
    // The game goes first, so a box recorded during its destruction is cleared too.
    game.reset();
    testsupport::boxes().clear();
}

bool StageSceneTest::start(std::int32_t id, std::int32_t stage1Enemy, bool writeContent) {
    if (writeContent) {
        writeStageContent(dir, stage1Enemy);
    }
    game = std::make_unique<testsupport::HeadlessGame>();
    suiryo::Application& app = game->app();
    llib::dxt::SceneList& list = app.getSceneList();
    auto* menu = new StandIn(&list);
    menu->go = id;
    title = menu;
    epilogue = new StandIn(&list);
    list.add(2, menu);
    list.add(6, new suiryo::action::ActionSceneTokoyo1(
                    &list, &app.getSetting(), &app.getPlayerData(), u"data/tokoyo_stage1.dat"));
    list.add(7, new suiryo::action::ActionSceneTokoyo2(
                    &list, &app.getSetting(), &app.getPlayerData(), u"data/tokoyo_stage2.dat"));
    list.add(8, epilogue);
    if (!game->startUp()) {
        return false;
    }
    frame(); // the stand-in asks for the stage
    return scene() != nullptr;
}

bool StageSceneTest::frame(std::int32_t mask) {
    auto& keys = game->input().script().keys;
    // Dropping entries the last frame left over keeps its buttons from carrying into this one.
    keys.clear();
    for (int i = 0; i < 8; ++i) {
        game->pressMask(mask);
    }
    return game->step();
}

void StageSceneTest::frames(int n, std::int32_t mask) {
    for (int i = 0; i < n; ++i) {
        frame(mask);
    }
}

void StageSceneTest::tap(std::int32_t mask) {
    frame(mask);
    frame(0);
}

void StageSceneTest::playing() {
    // The limit of 60 frames stops a fade that never ends from hanging the test; a null scene ends
    // the loop too.
    for (int i = 0; i < 60 && scene() && (scene()->flags & suiryo::action::ActionScene::FADING_IN);
         ++i) {
        frame();
    }
}

suiryo::action::ActionScene* StageSceneTest::scene() const {
    return dynamic_cast<suiryo::action::ActionScene*>(game->app().getCurrentScene());
}

std::int32_t StageSceneTest::currentId() const {
    const llib::dxt::Scene* current = game->app().getCurrentScene();
    if (current == title) {
        return 2;
    }
    if (current == epilogue) {
        return 8;
    }
    if (dynamic_cast<const suiryo::action::ActionSceneTokoyo1*>(current)) {
        return 6;
    }
    if (dynamic_cast<const suiryo::action::ActionSceneTokoyo2*>(current)) {
        return 7;
    }
    return 0;
}

} // namespace stagetest
