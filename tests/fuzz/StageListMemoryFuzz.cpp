// A stage list with its maps, parsed from memory with pictures that are
// never decoded. The input is a mode byte, then parts split at "\n%%\n":
// part 0 is the list, part k (from 1) the map file that a list line "k"
// names; any other line names a missing file, and so does every line after
// the second map (two maps make every transition; the list's cap is the
// unit tests' business, and more maps would only slow the run). Bit 0 of the
// mode byte reads the list as text (else records), bit 1 the maps. After the
// load the stage enters its first map and tries the move events at the
// map's four edges and a door in its middle.
#include "foundation/excp/Exception.h"
#include "game/action/stage/StageData.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/MapFuzzSupport.h"
#include "tests/game/action/stage/FakeStageHost.h"

#include <string_view>
#include <vector>

namespace {

// A stage with no checkpoint rules and no scroll item.
class ListOnlyStage final : public suiryo::action::stage::StageData {
public:
    ListOnlyStage() : StageData(800, 600) {}
    void onMapChange(std::int32_t, std::int32_t) override {}
    void createScrollItem(platform::gfx::Device*) override {}
};

std::vector<std::string_view> partsOf(std::string_view input) {
    static constexpr std::string_view kMark = "\n%%\n";
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = input.find(kMark);
        parts.push_back(input.substr(0, end));
        if (end == std::string_view::npos) {
            return parts;
        }
        input.remove_prefix(end + kMark.size());
    }
}

// The part a list line names, or 0.
std::size_t partNamed(const llib::LString& line, std::size_t parts) {
    if (line.empty() || line.size() > 3) {
        return 0;
    }
    std::size_t k = 0;
    for (char16_t unit : line) {
        if (unit < u'0' || unit > u'9') {
            return 0;
        }
        k = k * 10 + static_cast<std::size_t>(unit - u'0');
    }
    return k < parts ? k : 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::installQuietBoxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::vector<std::string_view> parts =
        partsOf(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const bool textList = (data[0] & 1) != 0;
    const bool textMaps = (data[0] & 2) != 0;
    suiryo::action::stage::test::FakeStageHost host;
    ListOnlyStage stage;
    stage.setHost(&host);
    fuzzsupport::UndecodedMapPictures pictures(stage.mapPictures);
    constexpr std::size_t kMostMaps = 2;
    const suiryo::action::stage::StageData::MapSource source{
        [&](const llib::LString& line) {
            return partNamed(line, parts.size()) != 0 && stage.maps.size() < kMostMaps;
        },
        [&](const llib::LString& line) {
            fuzzsupport::MemoryLineReader reader(parts[partNamed(line, parts.size())], textMaps);
            auto made = std::make_unique<suiryo::action::map::Map>(800, 600);
            made->read(reader, line, pictures);
            return made;
        }};
    fuzzsupport::MemoryLineReader list(parts[0], textList);
    try {
        stage.readStageList(list, u"list.dat", source, nullptr);
        stage.selectMap();
        const suiryo::action::map::Map& m = *stage.currentMap;
        const std::int32_t edges[][3] = {{m.pixelWidth + 1, m.pixelHeight / 2, 0},
                                         {-1, m.pixelHeight / 2, 0},
                                         {m.pixelWidth / 2, m.pixelHeight + 1, 0},
                                         {m.pixelWidth / 2, 0, 0},
                                         {m.pixelWidth / 2, m.pixelHeight / 2, 1}};
        for (const auto& at : edges) {
            try {
                if (stage.checkHitMoveEvent(at[0], at[1], at[2] != 0)) {
                    for (int step = 0; step < 25 && !stage.stepShifter(); ++step) {
                    }
                }
            } catch (const llib::excp::Exception&) {
                // A move event naming a map the stage lacks.
            }
        }
    } catch (const llib::excp::Exception&) {
        // No map could be read, or a map's own refusal.
    }
    return 0;
}
