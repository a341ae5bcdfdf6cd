/*
 * Puts a small set of menu content on disk and drives the real menu and configuration scenes over
 * it. SetUp registers the picture passwords, installs the fake fonts and writes the files; start
 * builds the game on those files and adds the scenes under their ids. From then on frame, frames
 * and tap go through the game's own step, while updates calls the input and the scene directly.
 * TearDown drops the game before it withdraws the font backend, which is a member of the fixture.
 */
#include "tests/game/menu/MenuSceneFixture.h"

#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/input/InputInterface.h"
#include "game/config/EasyConfigScene.h"
#include "game/menu/EasyMenuScene.h"
#include "tests/game/ScrambledPicture.h"
#include "tests/game/StandInScene.h"
#include "tests/support/Headless.h"

#include <filesystem>

namespace menutest {

namespace {

// Appends v as four bytes, lowest first, as WAVE headers need on any host: 4410 (0x113A) becomes
// 3A 11 00 00.
void putInt(std::string& out, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) {
        out.push_back(static_cast<char>(v >> s));
    }
}

struct SplitPicture {
    const char* path;
    int width;
    int height;
};

// Rows stand in the order of the Picture enum. writeContent uses the row index k for the colours
// too, so a row out of place would make pixels name the wrong picture.
constexpr SplitPicture kPictures[kPictureCount] = {
    {"image/menu_start.ltx", 256, 64},   {"image/menu_config.ltx", 256, 64},
    {"image/menu_end.ltx", 256, 64},     {"image/config_screen.ltx", 128, 64},
    {"image/config_key.ltx", 256, 128},  {"image/config_return.ltx", 128, 64},
    {"image/config_full.ltx", 128, 64},  {"image/config_window.ltx", 128, 64},
    {"image/config_bgm.ltx", 128, 64},   {"image/config_se.ltx", 128, 64},
    {"image/key1.ltx", 128, 64},         {"image/key2.ltx", 128, 64},
    {"image/key3.ltx", 128, 64},         {"image/key_soak.ltx", 128, 64},
    {"image/key_liberate.ltx", 128, 64}, {"image/key4.ltx", 128, 64},
};

// A short mono 16-bit PCM WAVE file.
std::string startSound() {
    const std::uint32_t frames = 2205;
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, plus 2205 * 2 =
    // 4410 bytes of samples, giving 4446.
    putInt(wav, 36 + frames * 2);
    wav += "WAVEfmt ";
    putInt(wav, 16);
    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    wav += std::string("\x01\x00\x01\x00", 4);
    putInt(wav, 44100);
    putInt(wav, 88200);
    wav += std::string("\x02\x00\x10\x00", 4);
    wav += "data";
    putInt(wav, frames * 2);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The sign flips after 50 frames, so a period is 100 frames, or 441 Hz at 44100. The
        // values are -8192 and 8192, and the whole sound lasts 0.05 s.
        wav += (i / 50) % 2 ? std::string("\x00\x20", 2) : std::string("\x00\xE0", 2);
    }
    return wav;
}

} // namespace

void writeSplitPicture(const testsupport::TempDir& dir, const std::string& path, int width,
                       int height, std::uint32_t top, std::uint32_t bottom) {
    platform::image::DecodedImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        // Rows above height / 2 get the top colour: 0 to 31 of 64. With an odd height the bottom
        // part is one row larger.
        image.pixels.insert(image.pixels.end(), static_cast<std::size_t>(width),
                            y < height / 2 ? top : bottom);
    }
    gametest::writeScrambledPicture(dir, path, image);
}

void writeContent(const testsupport::TempDir& dir) {
    writeSplitPicture(dir, "image/title_tokoyo.lsf", 800, 600, kTitle, kTitle);
    writeSplitPicture(dir, "image/config_tokoyo.lsf", 800, 600, kConfigBackground,
                      kConfigBackground);
    for (int k = 0; k < kPictureCount; ++k) {
        writeSplitPicture(dir, kPictures[k].path, kPictures[k].width, kPictures[k].height,
                          normalLook(k), selectedLook(k));
    }
    std::filesystem::create_directories("sound");
    dir.write("sound/start.wav", startSound());
    std::filesystem::create_directories("data");
}

void MenuSceneTest::SetUp() {
    testsupport::boxes().clear();
    for (const char* extension : {"ltx", "lsf"}) {
        llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
    }
    for (char16_t c : std::u16string(u"0123456789Button-")) {
        fonts.glyphs[c] = platform::font::FakeFontBackend::solid(6, 5, 8, 0, 8);
    }
    platform::font::setFontBackend(&fonts);
    writeContent(dir);
}

void MenuSceneTest::TearDown() {
    // The game goes first, while the font backend it was started with is still installed.
    game.reset();
    platform::font::setFontBackend(nullptr);
    testsupport::boxes().clear();
}

void MenuSceneTest::start() {
    game = std::make_unique<testsupport::HeadlessGame>();
    suiryo::Application& app = game->app();
    llib::dxt::SceneList& list = app.getSceneList();
    list.add(2, new suiryo::menu::EasyMenuScene(&list, &app.getSetting(), &app.getPlayerData()));
    list.add(3, new suiryo::config::EasyConfigScene(&list, &app.getSetting()));
    list.add(4, new gametest::StandInScene(&list)); // the prologue's place
    // A failed start returns from here, which leaves sounds null; the calling test itself runs on.
    ASSERT_TRUE(game->startUp());
    sounds = &app.getSoundManager();
}

bool MenuSceneTest::frame(std::int32_t mask) {
    game->pressMask(mask);
    game->pressMask(mask);
    return game->step();
}

void MenuSceneTest::frames(int n, std::int32_t mask) {
    for (int i = 0; i < n; ++i) {
        frame(mask);
    }
}

void MenuSceneTest::updates(int n, std::int32_t mask) {
    llib::dxt::event::InputInterface* input = game->app().getInput();
    for (int i = 0; i < n; ++i) {
        game->pressMask(mask);
        game->pressMask(mask);
        input->update();
        // The scene is fetched anew on each turn, after the input update, so that it sees the
        // buttons just pressed.
        game->app().getCurrentScene()->update(input);
    }
}

void MenuSceneTest::tap(std::int32_t mask) {
    frame(mask);
    frame(0);
}

std::int32_t MenuSceneTest::currentId() const {
    const llib::dxt::Scene* scene = game->app().getCurrentScene();
    if (dynamic_cast<const suiryo::menu::EasyMenuScene*>(scene)) {
        return 2;
    }
    if (dynamic_cast<const suiryo::config::EasyConfigScene*>(scene)) {
        return 3;
    }
    return scene ? 4 : 0;
}

} // namespace menutest
