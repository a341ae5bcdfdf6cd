#include "foundation/excp/Exception.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/scene/SceneList.h"
#include "game/action/scene/ActionScene.h"
#include "game/action/stage/StageData.h"
#include "tests/game/StandInScene.h"
#include "tests/game/action/scene/StageContent.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <new>

namespace suiryo::action {
namespace {

// A stage whose load runs out of memory once its maps are read.
class ExhaustedStage final : public stage::StageData {
public:
    using StageData::StageData;
    void onMapChange(std::int32_t, std::int32_t) override {}
    void createScrollItem(platform::gfx::Device*) override { throw std::bad_alloc(); }
};

class ExhaustedScene final : public ActionScene {
public:
    using ActionScene::ActionScene;
    std::unique_ptr<stage::StageData> createStage() override {
        return std::make_unique<ExhaustedStage>(screenWidth, screenHeight);
    }
    llib::LString missionImage() override { return u"image/ninmu_stg1.ltx"; }
    llib::LString bgmName() override { return u"sound/herb_stage.mid"; }
};

// Memory running out while a stage loads is a failed load: the scene's box,
// then the scene list's fatal exception, in that order; nothing else
// escapes (a std::bad_alloc would end the program without either).
TEST(StageMemory, RunningOutOfMemoryIsAFailedLoad) {
    testsupport::TempDir dir;
    testsupport::boxes().clear();
    for (const char* extension : {"ltx", "lsf"}) {
        llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
    }
    stagetest::writeStageContent(dir);
    testsupport::HeadlessGame game;
    Application& app = game.app();
    llib::dxt::SceneList& list = app.getSceneList();
    auto* menu = new gametest::StandInScene(&list);
    menu->go = 6;
    list.add(2, menu);
    auto* scene = new ExhaustedScene(&list, &app.getSetting(), &app.getPlayerData(),
                                     u"data/tokoyo_stage1.dat");
    list.add(6, scene);
    ASSERT_TRUE(game.startUp());
    try {
        (void)game.step();
        ADD_FAILURE() << "the failed load was not reported";
    } catch (const llib::excp::Exception& e) {
        EXPECT_EQ(e.getMessage(), u"Scene作成中に問題が起こりました。");
    }
    const auto& records = testsupport::boxes().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].caption, u"ActionScene::create()");
    EXPECT_EQ(records[0].text, u"メモリが足りないため、ステージを読み込めませんでした。");
    // What the load had made is gone already.
    EXPECT_EQ(scene->stage, nullptr);
    EXPECT_EQ(scene->textureCache, nullptr);
}

} // namespace
} // namespace suiryo::action
