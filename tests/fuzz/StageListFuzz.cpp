// A stage list as a stage reads it: the first byte picks records ("dat") or
// text ("txt"), the rest is the list, one map file a line. The working
// directory holds two small maps of each form ("a.txt", "b.txt", "a.dat",
// "b.dat") and the generated content's data and image folders, so a line may
// name a tiny map, a real one, a missing one or anything else.
#include "foundation/excp/Exception.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "game/action/stage/StageData.h"
#include "platform/graphics/SoftwareDevice.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/game/action/map/MapFixture.h"
#include "tests/game/action/stage/FakeStageHost.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace maptest = suiryo::action::map::test;

// A stage with no checkpoint rules and no scroll item.
class ListOnlyStage final : public suiryo::action::stage::StageData {
public:
    ListOnlyStage() : StageData(800, 600) {}
    void onMapChange(std::int32_t, std::int32_t) override {}
    void createScrollItem(platform::gfx::Device*) override {}
};

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::u16string> linesOf(const std::string& text) {
    std::vector<std::u16string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        lines.emplace_back(text.begin() + static_cast<std::ptrdiff_t>(at),
                           text.begin() + static_cast<std::ptrdiff_t>(end));
        at = end + 2;
    }
    return lines;
}

void writeMaps(const std::filesystem::path& root) {
    writeFile(root / "chip.png", maptest::blankChip());
    maptest::Grid ground = maptest::filled(25, 19);
    ground[18].assign(25, 2);
    maptest::Grid events = maptest::filled(25, 19);
    events[10][24] = 2;
    const std::string first = maptest::mapText(1, ground, events);
    events[10][24] = 0;
    events[10][0] = 1;
    const std::string second = maptest::mapText(2, ground, events);
    writeFile(root / "a.txt", first);
    writeFile(root / "b.txt", second);
    writeFile(root / "a.dat", maptest::records(linesOf(first)));
    writeFile(root / "b.dat", maptest::records(linesOf(second)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::installQuietBoxes();
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("suiryo-fuzz-stage-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    fuzzsupport::removeAtExit(root);
    writeMaps(root);
    const std::filesystem::path content = fuzzsupport::contentDirectory();
    std::error_code error;
    std::filesystem::create_directory_symlink(content / "data", root / "data", error);
    std::filesystem::create_directory_symlink(content / "image", root / "image", error);
    std::filesystem::current_path(root);
    for (const char* ext : {"ltx", "lsf"}) {
        llib::security::PasswordStore::put(ext, llib::security::kContentScrambleValue);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static platform::gfx::SoftwareDevice device;
    const std::string path =
        fuzzsupport::writeScratch(data + 1, size - 1, (data[0] & 1) != 0 ? "txt" : "dat");
    suiryo::action::stage::test::FakeStageHost host;
    ListOnlyStage stage;
    stage.setHost(&host);
    try {
        stage.loadStageList(llib::LString(path.c_str()), &device);
        stage.selectMap();
    } catch (const llib::excp::Exception&) {
        // No map could be read, or a map's own refusal.
    }
    return 0;
}
