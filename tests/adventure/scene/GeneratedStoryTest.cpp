// The generated prologue and epilogue play to their end over the real
// pictures, with recorded sounds and fixed glyphs.

#include "adventure/scene/AdventureScene.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/input/InputInterface.h"
#include "platform/time/Clock.h"
#include "tests/adventure/support/AdvTestSupport.h"
#include "tests/support/Headless.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace lae::adv;

TEST(GeneratedStoryTest, BothScriptsPlayWithoutAnErrorBox) {
    const std::filesystem::path content(SUIRYO_CONTENT_DIR);
    if (!std::filesystem::exists(content / "script/prolog_tokoyo.dat")) {
        GTEST_SKIP() << "content not generated";
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(content);
    platform::FakeClock clock;
    platform::setClock(&clock);
    anz::StatementAnalyzer::traceSink() = nullptr;
    for (const char* ext : {"dat", "ltx", "lsf"}) {
        llib::security::PasswordStore::put(ext, llib::security::kContentScrambleValue);
    }
    for (const char16_t* script : {u"script/prolog_tokoyo.dat", u"script/epilogue_tokoyo.dat"}) {
        testsupport::boxes().clear();
        advtest::FakeGlyphSource glyphs;
        advtest::FakeSoundSource sounds;
        AdventureScene scene(nullptr, script);
        scene.setGlyphSource(&glyphs);
        scene.setSoundSource(&sounds);
        scene.release();
        scene.init();
        ASSERT_TRUE(scene.create(nullptr, advtest::device()));
        const std::size_t statements = scene.statementQueue.size();
        int frames = 0;
        // The advance button pressed every other frame hurries every text.
        struct Input final : llib::dxt::event::InputInterface {
            void configure(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t) override {}
            bool setup(platform::InputSystem*, platform::WindowHandle) override { return true; }
            std::int32_t poll() override { return (++n % 2) != 0 ? 16 : 0; }
            std::int32_t getState(std::int32_t) override { return 0x1000; }
            void update() override {}
            int n = 0;
        } input;
        while (scene.exitCode == 0 && frames < 5000) {
            scene.update(&input);
            ++frames;
        }
        EXPECT_EQ(scene.exitCode, 2);
        EXPECT_GT(statements, 4u);
        EXPECT_EQ(testsupport::boxes().count(), 0u)
            << (testsupport::boxes().count()
                    ? std::string(testsupport::boxes().records()[0].text.begin(),
                                  testsupport::boxes().records()[0].text.end())
                    : "");
        advtest::Graphics graphics;
        scene.draw(&graphics);
        scene.release();
    }
    platform::setClock(nullptr);
    std::filesystem::current_path(previous);
}
