// A story script over any bytes, as the story scene plays it: the pre-pass
// (records, lower case, preloads) and then every statement, frame by frame
// with the text hurried (drawing is the rasteriser's, not fuzzed). The scene's
// pictures are tiny stand-ins under the real names, so an input costs
// parsing rather than picture decoding.
#include "adventure/scene/AdventureScene.h"
#include "foundation/excp/Exception.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/input/InputInterface.h"
#include "platform/time/Clock.h"
#include "tests/adventure/support/AdvTestSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/common/PictureContainer.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

// The advance button pressed every other poll.
struct Hurry final : llib::dxt::event::InputInterface {
    void configure(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    bool setup(platform::InputSystem*, platform::WindowHandle) override { return true; }
    std::int32_t poll() override { return (++n % 2) != 0 ? 16 : 0; }
    std::int32_t getState(std::int32_t) override { return 0; }
    void update() override {}
    int n = 0;
};

// Every picture of the generated content, as an 8x8 stand-in; sounds are
// fakes and need no files.
void writeStandIns(const std::filesystem::path& root) {
    platform::image::DecodedImage tiny;
    tiny.width = tiny.height = 8;
    tiny.pixels.assign(64, 0xFF808080u);
    const std::filesystem::path images =
        std::filesystem::path(fuzzsupport::contentDirectory()) / "image";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(images, error)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".ltx" || ext == ".lsf") {
            (void)tools::writeContainer(tiny, root / "image" / entry.path().filename());
        }
    }
}

constexpr int kFrameBudget = 400;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::installQuietBoxes();
    static platform::FakeClock clock;
    platform::setClock(&clock);
    lae::adv::anz::StatementAnalyzer::traceSink() = nullptr;
    for (const char* ext : {"dat", "ltx", "lsf"}) {
        llib::security::PasswordStore::put(ext, llib::security::kContentScrambleValue);
    }
    const std::filesystem::path root =
        fuzzsupport::scratchPath("suiryo-fuzz-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "image");
    fuzzsupport::removeAtExit(root);
    writeStandIns(root);
    std::filesystem::current_path(root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzsupport::writeScratch(data, size, "dat");
    advtest::FakeGlyphSource glyphs;
    advtest::FakeSoundSource sounds;
    lae::adv::AdventureScene scene(nullptr, llib::LString(path.c_str()));
    scene.setGlyphSource(&glyphs);
    scene.setSoundSource(&sounds);
    try {
        scene.init();
        if (scene.create(nullptr, advtest::device())) {
            Hurry input;
            for (int frame = 0; frame < kFrameBudget && scene.exitCode == 0; ++frame) {
                scene.update(&input);
            }
        }
    } catch (const llib::excp::Exception&) {
        // A line without the tokens it needs ends the scene's creation.
    }
    scene.release();
    return 0;
}
