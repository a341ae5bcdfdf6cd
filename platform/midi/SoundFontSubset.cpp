#include "platform/midi/SoundFontSubset.h"

#include "platform/midi/MidiFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

namespace platform::midi {
namespace {

constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;

// Generators whose amount is an index: a preset zone's instrument and an
// instrument zone's sample.
constexpr std::uint16_t kInstrumentGenerator = 41;
constexpr std::uint16_t kSampleGenerator = 53;
// Sample types: the right, left or linked half of a pair, and from ROM.
constexpr std::uint16_t kPairedSample = 2 | 4 | 8;
constexpr std::uint16_t kRomSample = 0x8000;
// The zero points the format asks for after every sample.
constexpr std::int64_t kSampleTailPoints = 46;
// Larger tables than these are not cut; a General MIDI font's are some
// 200 KB, its INFO list a few hundred bytes.
constexpr std::uint32_t kMaxTableBytes = 64u << 20;
constexpr std::uint32_t kMaxInfoBytes = 1u << 20;

std::uint16_t get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t get32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

bool readAt(std::FILE* file, std::int64_t at, void* out, std::size_t count) {
    return ::fseeko(file, static_cast<off_t>(at), SEEK_SET) == 0 &&
           std::fread(out, 1, count, file) == count;
}

// A chunk's id and size, and where its data starts in the file.
struct Chunk {
    std::array<char, 4> id{};
    std::uint32_t size = 0;
    std::int64_t data = 0;
    bool is(const char* name) const { return std::memcmp(id.data(), name, 4) == 0; }
};

// The chunks from `at` to `end`; an empty list when one reaches past it.
std::optional<std::vector<Chunk>> chunksIn(std::FILE* file, std::int64_t at, std::int64_t end) {
    std::vector<Chunk> chunks;
    while (at + 8 <= end) {
        std::uint8_t header[8];
        if (!readAt(file, at, header, 8)) {
            return std::nullopt;
        }
        Chunk c;
        std::memcpy(c.id.data(), header, 4);
        c.size = get32(header + 4);
        c.data = at + 8;
        if (c.data + c.size > end) {
            return std::nullopt;
        }
        chunks.push_back(c);
        at = c.data + c.size + (c.size & 1);
    }
    return chunks;
}

// One table of the "pdta" list: records of a fixed size, the last of them
// the terminal one.
struct Table {
    const std::uint8_t* data = nullptr;
    std::size_t count = 0;
    std::size_t recordSize = 0;
    const std::uint8_t* at(std::size_t i) const { return data + i * recordSize; }
};

constexpr std::size_t kTables = 9;
constexpr std::array<const char*, kTables> kTableIds = {"phdr", "pbag", "pmod", "pgen", "inst",
                                                        "ibag", "imod", "igen", "shdr"};
constexpr std::array<std::size_t, kTables> kRecordSizes = {38, 4, 10, 4, 22, 4, 10, 4, 46};
enum TableIndex { Phdr, Pbag, Pmod, Pgen, Inst, Ibag, Imod, Igen, Shdr };

// Where each header's zones lie: record i owns bags [bag(i), bag(i + 1)),
// and bag b owns generators [gen(b), gen(b + 1)) and modulators
// [mod(b), mod(b + 1)). The indices must rise and stay before each table's
// terminal record.
bool ordered(const Table& headers, std::size_t bagField, const Table& bags, const Table& gens,
             const Table& mods) {
    for (std::size_t i = 0; i + 1 < headers.count; ++i) {
        if (get16(headers.at(i) + bagField) > get16(headers.at(i + 1) + bagField)) {
            return false;
        }
    }
    if (get16(headers.at(headers.count - 1) + bagField) >= bags.count) {
        return false;
    }
    for (std::size_t b = 0; b + 1 < bags.count; ++b) {
        if (get16(bags.at(b)) > get16(bags.at(b + 1)) ||
            get16(bags.at(b) + 2) > get16(bags.at(b + 1) + 2)) {
            return false;
        }
    }
    return get16(bags.at(bags.count - 1)) < gens.count &&
           get16(bags.at(bags.count - 1) + 2) < mods.count;
}

// The zones of the records kept, renumbered: the new header, bag,
// modulator and generator tables, with each generator of `indexOperator`
// given its new index from `renumber`.
struct Zones {
    std::vector<std::uint8_t> headers, bags, mods, gens;
};

Zones keepZones(const Table& headers, std::size_t bagField, const Table& bags, const Table& mods,
                const Table& gens, const std::vector<std::size_t>& kept,
                std::uint16_t indexOperator, const std::map<std::size_t, std::size_t>& renumber) {
    Zones z;
    const auto add = [](std::vector<std::uint8_t>& to, const std::uint8_t* record,
                        std::size_t size) { to.insert(to.end(), record, record + size); };
    std::uint32_t bagCount = 0, genCount = 0, modCount = 0;
    const auto addHeader = [&](std::size_t i) {
        add(z.headers, headers.at(i), headers.recordSize);
        put16(z.headers.data() + z.headers.size() - headers.recordSize + bagField, bagCount);
    };
    const auto addBag = [&](std::size_t b) {
        add(z.bags, bags.at(b), bags.recordSize);
        put16(z.bags.data() + z.bags.size() - 4, genCount);
        put16(z.bags.data() + z.bags.size() - 2, modCount);
    };
    for (std::size_t i : kept) {
        addHeader(i);
        for (std::size_t b = get16(headers.at(i) + bagField);
             b < get16(headers.at(i + 1) + bagField); ++b) {
            addBag(b);
            ++bagCount;
            for (std::size_t g = get16(bags.at(b)); g < get16(bags.at(b + 1)); ++g) {
                add(z.gens, gens.at(g), gens.recordSize);
                if (get16(gens.at(g)) == indexOperator) {
                    put16(z.gens.data() + z.gens.size() - 2,
                          static_cast<std::uint32_t>(renumber.at(get16(gens.at(g) + 2))));
                }
                ++genCount;
            }
            for (std::size_t m = get16(bags.at(b) + 2); m < get16(bags.at(b + 1) + 2); ++m) {
                add(z.mods, mods.at(m), mods.recordSize);
                ++modCount;
            }
        }
    }
    // The terminal records close each table, pointing past the last zone.
    addHeader(headers.count - 1);
    addBag(bags.count - 1);
    add(z.gens, gens.at(gens.count - 1), gens.recordSize);
    add(z.mods, mods.at(mods.count - 1), mods.recordSize);
    return z;
}

// What the records kept refer to by `indexOperator`, each below `limit`;
// nothing when one is out of range.
std::optional<std::map<std::size_t, std::size_t>>
referenced(const Table& headers, std::size_t bagField, const Table& bags, const Table& gens,
           const std::vector<std::size_t>& kept, std::uint16_t indexOperator, std::size_t limit) {
    std::map<std::size_t, std::size_t> found;
    for (std::size_t i : kept) {
        for (std::size_t b = get16(headers.at(i) + bagField);
             b < get16(headers.at(i + 1) + bagField); ++b) {
            for (std::size_t g = get16(bags.at(b)); g < get16(bags.at(b + 1)); ++g) {
                if (get16(gens.at(g)) == indexOperator) {
                    const std::size_t index = get16(gens.at(g) + 2);
                    if (index >= limit) {
                        return std::nullopt;
                    }
                    found.emplace(index, 0);
                }
            }
        }
    }
    return found;
}

// Numbers the keys of `map` 0, 1, ... in order; returns them as a list.
std::vector<std::size_t> numbered(std::map<std::size_t, std::size_t>& map) {
    std::vector<std::size_t> order;
    for (auto& [index, number] : map) {
        number = order.size();
        order.push_back(index);
    }
    return order;
}

std::vector<std::uint8_t> chunkBytes(const char* id, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out(8);
    std::memcpy(out.data(), id, 4);
    put32(out.data() + 4, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace

std::set<std::vector<PresetKey>> presetsPlayed(const MidiSong& song) {
    std::set<std::vector<PresetKey>> choices;
    std::array<int, 16> bank{};
    std::array<bool, 16> programmed{};
    for (const MidiEvent& e : song.events) {
        const int channel = e.status & 0x0F;
        const bool drums = channel == kDrumChannel;
        switch (e.status & 0xF0) {
        case 0xB0:
            if (e.data1 == 0) {
                bank[static_cast<std::size_t>(channel)] = e.data2;
            }
            break;
        case 0xC0:
            programmed[static_cast<std::size_t>(channel)] = true;
            if (drums) {
                choices.insert({{kDrumBank, e.data1}, {kDrumBank, 0}});
            } else {
                std::vector<PresetKey> choice = {
                    {bank[static_cast<std::size_t>(channel)], e.data1}, {0, e.data1}, {0, 0}};
                choice.erase(std::unique(choice.begin(), choice.end()), choice.end());
                choices.insert(std::move(choice));
            }
            break;
        case 0x90:
            if (e.data2 != 0 && !programmed[static_cast<std::size_t>(channel)]) {
                choices.insert({{drums ? kDrumBank : 0, 0}});
            }
            break;
        default:
            break;
        }
    }
    return choices;
}

SoundFontSubset::~SoundFontSubset() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void SoundFontSubset::append(std::vector<std::uint8_t> bytes) {
    pieces_.push_back({size_, static_cast<std::int64_t>(bytes.size()),
                       static_cast<std::int64_t>(bytes_.size()), false});
    size_ += static_cast<std::int64_t>(bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void SoundFontSubset::appendFromFile(std::int64_t from, std::int64_t size) {
    pieces_.push_back({size_, size, from, true});
    size_ += size;
}

bool SoundFontSubset::read(std::int64_t at, void* out, std::int64_t count) const {
    if (at < 0 || count < 0 || at + count > size_) {
        return false;
    }
    auto* to = static_cast<std::uint8_t*>(out);
    // The last piece starting at or before `at`, then those after it.
    auto i = static_cast<std::size_t>(
        std::upper_bound(pieces_.begin(), pieces_.end(), at,
                         [](std::int64_t a, const Piece& p) { return a < p.at; }) -
        pieces_.begin() - 1);
    for (; count > 0; ++i) {
        const Piece& piece = pieces_[i];
        const std::int64_t offset = at - piece.at;
        const std::int64_t n = std::min(count, piece.size - offset);
        if (piece.inFile) {
            if (!readAt(file_, piece.from + offset, to, static_cast<std::size_t>(n))) {
                return false;
            }
        } else {
            std::memcpy(to, bytes_.data() + piece.from + offset, static_cast<std::size_t>(n));
        }
        to += n;
        at += n;
        count -= n;
    }
    return true;
}

std::unique_ptr<SoundFontSubset>
SoundFontSubset::cut(const std::string& path, const std::set<std::vector<PresetKey>>& choices,
                     const std::set<PresetKey>& loaded) {
    std::unique_ptr<SoundFontSubset> subset(new SoundFontSubset());
    subset->file_ = std::fopen(path.c_str(), "rb");
    std::FILE* file = subset->file_;
    if (file == nullptr || ::fseeko(file, 0, SEEK_END) != 0) {
        return nullptr;
    }
    const std::int64_t fileSize = ::ftello(file);
    std::uint8_t riff[12];
    if (fileSize < 12 || !readAt(file, 0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "sfbk", 4) != 0) {
        return nullptr;
    }
    const std::int64_t end = std::min<std::int64_t>(fileSize, 8 + std::int64_t{get32(riff + 4)});
    const auto top = chunksIn(file, 12, end);
    if (!top) {
        return nullptr;
    }
    // The three lists: INFO copied whole, the samples of sdta, the tables of pdta.
    std::vector<std::uint8_t> info, tables;
    std::optional<Chunk> samples;
    for (const Chunk& list : *top) {
        std::array<char, 4> type{};
        if (!list.is("LIST") || list.size < 4 || !readAt(file, list.data, type.data(), 4)) {
            continue;
        }
        if (std::memcmp(type.data(), "INFO", 4) == 0 && list.size <= kMaxInfoBytes) {
            info.resize(8 + list.size + (list.size & 1));
            if (!readAt(file, list.data - 8, info.data(), info.size())) {
                return nullptr;
            }
        } else if (std::memcmp(type.data(), "sdta", 4) == 0) {
            const auto inner = chunksIn(file, list.data + 4, list.data + list.size);
            if (!inner) {
                return nullptr;
            }
            for (const Chunk& c : *inner) {
                if (c.is("smpl")) {
                    samples = c;
                } else if (c.is("sm24") && c.size > 0) {
                    return nullptr;
                }
            }
        } else if (std::memcmp(type.data(), "pdta", 4) == 0 && list.size <= kMaxTableBytes) {
            tables.resize(list.size - 4);
            if (!readAt(file, list.data + 4, tables.data(), tables.size())) {
                return nullptr;
            }
        }
    }
    if (info.empty() || !samples || tables.empty()) {
        return nullptr;
    }

    std::array<Table, kTables> t{};
    for (std::size_t at = 0; at + 8 <= tables.size();) {
        const std::uint32_t size = get32(tables.data() + at + 4);
        if (size > tables.size() - at - 8) {
            return nullptr;
        }
        for (std::size_t k = 0; k < kTables; ++k) {
            if (std::memcmp(tables.data() + at, kTableIds[k], 4) == 0) {
                t[k] = {tables.data() + at + 8, size / kRecordSizes[k], kRecordSizes[k]};
                if (size % kRecordSizes[k] != 0) {
                    return nullptr;
                }
            }
        }
        at += 8 + size + (size & 1);
    }
    if (std::any_of(t.begin(), t.end(), [](const Table& table) { return table.count == 0; }) ||
        !ordered(t[Phdr], 24, t[Pbag], t[Pgen], t[Pmod]) ||
        !ordered(t[Inst], 20, t[Ibag], t[Igen], t[Imod])) {
        return nullptr;
    }

    // The presets: the first of each choice that the font has.
    std::set<PresetKey> present;
    for (std::size_t i = 0; i + 1 < t[Phdr].count; ++i) {
        present.insert({get16(t[Phdr].at(i) + 22), get16(t[Phdr].at(i) + 20)});
    }
    for (const std::vector<PresetKey>& choice : choices) {
        const auto found = std::find_if(choice.begin(), choice.end(),
                                        [&](const PresetKey& k) { return present.count(k) != 0; });
        if (found != choice.end() && loaded.count(*found) == 0) {
            subset->presets_.insert(*found);
        }
    }
    std::vector<std::size_t> presets;
    for (std::size_t i = 0; i + 1 < t[Phdr].count; ++i) {
        if (subset->presets_.count({get16(t[Phdr].at(i) + 22), get16(t[Phdr].at(i) + 20)}) != 0) {
            presets.push_back(i);
        }
    }

    auto instruments =
        referenced(t[Phdr], 24, t[Pbag], t[Pgen], presets, kInstrumentGenerator, t[Inst].count - 1);
    if (!instruments) {
        return nullptr;
    }
    const std::vector<std::size_t> instrumentOrder = numbered(*instruments);
    auto sampleMap = referenced(t[Inst], 20, t[Ibag], t[Igen], instrumentOrder, kSampleGenerator,
                                t[Shdr].count - 1);
    if (!sampleMap) {
        return nullptr;
    }
    // The other half of every stereo pair plays along.
    for (std::vector<std::size_t> open = numbered(*sampleMap); !open.empty();) {
        const std::size_t s = open.back();
        open.pop_back();
        const std::uint8_t* header = t[Shdr].at(s);
        const std::size_t link = get16(header + 42);
        if ((get16(header + 44) & kRomSample) != 0) {
            return nullptr;
        }
        if ((get16(header + 44) & kPairedSample) != 0 && link + 1 < t[Shdr].count &&
            sampleMap->emplace(link, 0).second) {
            open.push_back(link);
        }
    }
    const std::vector<std::size_t> sampleOrder = numbered(*sampleMap);

    // The sample chunk: each kept sample and the zeros after it.
    const std::int64_t points = samples->size / 2;
    std::vector<std::uint8_t> sampleHeaders;
    std::int64_t cursor = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    for (std::size_t s : sampleOrder) {
        const std::uint8_t* header = t[Shdr].at(s);
        const std::int64_t start = get32(header + 20);
        const std::int64_t stop = get32(header + 24);
        if (start > stop || stop > points) {
            return nullptr;
        }
        sampleHeaders.insert(sampleHeaders.end(), header, header + 46);
        std::uint8_t* copy = sampleHeaders.data() + sampleHeaders.size() - 46;
        const auto moved = [&](std::int64_t point) {
            return static_cast<std::uint32_t>(std::clamp<std::int64_t>(
                point - start + cursor, 0, std::numeric_limits<std::uint32_t>::max()));
        };
        put32(copy + 20, moved(start));
        put32(copy + 24, moved(stop));
        put32(copy + 28, moved(get32(header + 28)));
        put32(copy + 32, moved(get32(header + 32)));
        const auto link = sampleMap->find(get16(header + 42));
        put16(copy + 42, link != sampleMap->end() ? static_cast<std::uint32_t>(link->second) : 0);
        ranges.emplace_back(samples->data + 2 * start, 2 * (stop - start));
        cursor += stop - start + kSampleTailPoints;
    }
    sampleHeaders.insert(sampleHeaders.end(), t[Shdr].at(t[Shdr].count - 1),
                         t[Shdr].at(t[Shdr].count - 1) + 46);

    const Zones presetZones = keepZones(t[Phdr], 24, t[Pbag], t[Pmod], t[Pgen], presets,
                                        kInstrumentGenerator, *instruments);
    const Zones instrumentZones = keepZones(t[Inst], 20, t[Ibag], t[Imod], t[Igen], instrumentOrder,
                                            kSampleGenerator, *sampleMap);
    std::vector<std::uint8_t> pdta = {'p', 'd', 't', 'a'};
    for (const auto& [id, data] : {std::pair{"phdr", &presetZones.headers},
                                   {"pbag", &presetZones.bags},
                                   {"pmod", &presetZones.mods},
                                   {"pgen", &presetZones.gens},
                                   {"inst", &instrumentZones.headers},
                                   {"ibag", &instrumentZones.bags},
                                   {"imod", &instrumentZones.mods},
                                   {"igen", &instrumentZones.gens},
                                   {"shdr", &sampleHeaders}}) {
        const std::vector<std::uint8_t> chunk = chunkBytes(id, *data);
        pdta.insert(pdta.end(), chunk.begin(), chunk.end());
    }

    // RIFF "sfbk": INFO, then sdta with its one smpl chunk, then pdta.
    const std::int64_t sampleSize = 2 * cursor;
    const std::int64_t total = 4 + static_cast<std::int64_t>(info.size()) + 8 + 12 + sampleSize +
                               8 + static_cast<std::int64_t>(pdta.size());
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        return nullptr;
    }
    std::vector<std::uint8_t> head(12);
    std::memcpy(head.data(), "RIFF", 4);
    put32(head.data() + 4, static_cast<std::uint32_t>(total));
    std::memcpy(head.data() + 8, "sfbk", 4);
    head.insert(head.end(), info.begin(), info.end());
    std::uint8_t list[20] = {'L', 'I', 'S', 'T', 0,   0,   0, 0, 's', 'd',
                             't', 'a', 's', 'm', 'p', 'l', 0, 0, 0,   0};
    put32(list + 4, static_cast<std::uint32_t>(12 + sampleSize));
    put32(list + 16, static_cast<std::uint32_t>(sampleSize));
    head.insert(head.end(), list, list + 20);
    subset->append(std::move(head));
    for (const auto& [from, size] : ranges) {
        subset->appendFromFile(from, size);
        subset->append(std::vector<std::uint8_t>(2 * kSampleTailPoints, 0));
    }
    subset->sampleBytes_ = sampleSize;
    subset->append(chunkBytes("LIST", pdta));
    return subset;
}

} // namespace platform::midi
