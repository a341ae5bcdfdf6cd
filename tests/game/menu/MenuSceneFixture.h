#pragma once

#include "platform/font/FakeFonts.h"
#include "sound/SoundManager.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace menutest {

// Colours of the fixture pictures: every look of every picture is one flat
// colour, so a pixel tells which picture and which look is on screen.
constexpr std::uint32_t kTitle = 0xFF204060;
constexpr std::uint32_t kConfigBackground = 0xFF304050;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t normalLook(int k) {
    return 0xFF00C000u + static_cast<std::uint32_t>(k);
}
constexpr std::uint32_t selectedLook(int k) {
    return 0xFFC00000u + static_cast<std::uint32_t>(k);
}

// Picture numbers k of the fixture's split pictures.
enum Picture : int {
    kMenuStart,
    kMenuConfig,
    kMenuEnd,
    kConfigScreen,
    kConfigKey,
    kConfigReturn,
    kConfigFull,
    kConfigWindow,
    kConfigBgm,
    kConfigSe,
    kKey1,
    kKey2,
    kKey3,
    kKeySoak,
    kKeyLiberate,
    kKey4,
    kPictureCount
};

// Writes the scenes' pictures and start sound as containers into the
// working directory.
void writeContent(const testsupport::TempDir& dir);
// Scrambled picture container around a flat two-look picture.
void writeSplitPicture(const testsupport::TempDir& dir, const std::string& path, int width,
                       int height, std::uint32_t top, std::uint32_t bottom);

// The program over the headless platform in a fresh working directory with
// the sample pictures and a fake font. Scenes 2 (title menu), 3 (configuration) and 4 (a stand-in
// for the prologue) are registered; the run starts at the title menu.
class MenuSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the files, then builds the run on them (so a test can change
    // the files first) and starts it.
    void start();
    // One frame with the buttons of `mask` down (both reads of the frame:
    // the loop's update and the scene's own poll).
    bool frame(std::int32_t mask = 0);
    // n frames with the same buttons.
    void frames(int n, std::int32_t mask = 0);
    // n updates of the current scene with the same buttons, as the frame
    // loop runs them but without drawing (a full-screen fade costs the
    // software device tens of milliseconds a frame) and without acting on
    // exit codes.
    void updates(int n, std::int32_t mask = 0);
    // A press in one frame, released in the next.
    void tap(std::int32_t mask);
    std::uint32_t pixel(int x, int y) { return game->pixel(x, y); }
    std::int32_t currentId() const;

    testsupport::TempDir dir;
    platform::font::FakeFontBackend fonts;
    std::unique_ptr<testsupport::HeadlessGame> game;
    // The run's own sound manager, once started.
    llib::sound::SoundManager* sounds = nullptr;
};

} // namespace menutest
