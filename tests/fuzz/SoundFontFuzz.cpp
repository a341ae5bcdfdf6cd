// A soundfont file as the synthesiser's loader takes it: the cutter over any
// bytes, asked for every General MIDI program and the standard kit. What it
// cuts must read back whole and be a soundfont it cuts again to the very
// same bytes (nothing kept that the first cut dropped, every index still in
// range, every sample where its header says).
#include "platform/midi/SoundFontSubset.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <vector>

namespace {

using platform::midi::PresetKey;
using platform::midi::SoundFontSubset;

const std::set<std::vector<PresetKey>>& everyProgram() {
    static const std::set<std::vector<PresetKey>> choices = [] {
        std::set<std::vector<PresetKey>> c;
        for (int program = 0; program < 128; ++program) {
            c.insert({{0, program}, {0, 0}});
        }
        c.insert({{128, 0}});
        return c;
    }();
    return choices;
}

std::vector<std::uint8_t> bytesOf(const SoundFontSubset& subset) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(subset.size()));
    if (!subset.read(0, out.data(), subset.size())) {
        std::abort();
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzsupport::writeScratch(data, size, "sf2");
    const auto first = SoundFontSubset::cut(path, everyProgram(), {});
    if (!first) {
        return 0;
    }
    const std::vector<std::uint8_t> cut = bytesOf(*first);
    const std::string again = fuzzsupport::writeScratch(cut.data(), cut.size(), "cut.sf2");
    const auto second = SoundFontSubset::cut(again, everyProgram(), {});
    if (!second || second->presets() != first->presets() || bytesOf(*second) != cut) {
        std::abort();
    }
    return 0;
}
