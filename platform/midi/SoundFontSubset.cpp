/*
 * Cuts a small soundfont out of a large one, keeping the presets a song can play with their
 * instruments and samples. presetsPlayed turns a song's events into choices of presets; cut picks
 * at most one per choice, follows it from preset to instrument to sample through the font's
 * tables, renumbers what it keeps and builds new tables. The result is a list of pieces, some held
 * in memory and some left in the open font file, which read joins as if they were one file. A font
 * that cannot be cut gives a null pointer, not a partial font.
 */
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

// Channels count from 0 here, so this is the tenth. Its presets are looked for in bank 128,
// whatever bank the song selects.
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
// A list above its limit is left unread, so layoutOf finds that part empty and refuses the font.
constexpr std::uint32_t kMaxInfoBytes = 1u << 20;

// Low byte first, whatever the machine's own order: the bytes 34 12 (hex) give 0x1234. Going byte
// by byte also lets p have any alignment.
std::uint16_t get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t get32(const std::uint8_t* p) {
    // The top byte is widened to unsigned before its shift, since 128 or more would not fit in a
    // signed int there.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// Keeps the low 16 bits and drops the rest, which put32 relies on for its lower half. An index
// written with it must be below 65536.
void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

// Seeks on each call, so reads may come in any order. A short read counts as failure.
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
    // Fewer than 8 bytes left cannot hold a header and are ignored.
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
        // Chunks start at even distances, and the pad byte is not counted in the size: 5 bytes of
        // data at 20 put the next header at 26.
        at = c.data + c.size + (c.size & 1);
    }
    return chunks;
}

// One table of the "pdta" list: records of a fixed size, the last of them
// the terminal one.
struct Table {
    // Points into the bytes given to tablesIn, which must outlive the table; cut holds them in its
    // layout until it returns.
    const std::uint8_t* data = nullptr;
    std::size_t count = 0;
    std::size_t recordSize = 0;
    const std::uint8_t* at(std::size_t i) const { return data + i * recordSize; }
};

// Fields of the records: a preset header's program, bank and first bag, an
// instrument header's first bag, a sample header's start (then its end and
// its loop's start and end), link and type.
constexpr std::size_t kPresetProgram = 20;
constexpr std::size_t kPresetBank = 22;
constexpr std::size_t kPresetBag = 24;
constexpr std::size_t kInstrumentBag = 20;
constexpr std::size_t kSampleStart = 20;
constexpr std::size_t kSampleLink = 42;
constexpr std::size_t kSampleType = 44;
// In bytes, and unrelated to the 46 zero points that follow a sample.
constexpr std::size_t kSampleHeaderSize = 46;

constexpr std::size_t kTables = 9;
// The ids, the record sizes and TableIndex share one order, so a change to one must be made in all
// three.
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
    // Rising indices keep the zones of different headers apart. What keepZones copies therefore
    // never outnumbers the original, and its new indices still fit in 16 bits.
    for (std::size_t i = 0; i + 1 < headers.count; ++i) {
        if (get16(headers.at(i) + bagField) > get16(headers.at(i + 1) + bagField)) {
            return false;
        }
    }
    // The terminal header may point at the terminal bag but not past it. This is what lets the
    // loops over zones read bag b + 1 without leaving the table.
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

// Copies each kept header with its bags and their generators and modulators, while running counts
// supply the new first indices. A header is written before its own bags are counted: if two kept
// headers own bags [0, 2) and [5, 8), their new first bags are 0 and 2, and the terminal header
// gets 5. The kept list must name no header twice and leave out the terminal one.
Zones keepZones(const Table& headers, std::size_t bagField, const Table& bags, const Table& mods,
                const Table& gens, const std::vector<std::size_t>& kept,
                std::uint16_t indexOperator, const std::map<std::size_t, std::size_t>& renumber) {
    Zones z;
    const auto add = [](std::vector<std::uint8_t>& to, const std::uint8_t* record,
                        std::size_t size) { to.insert(to.end(), record, record + size); };
    std::uint32_t bagCount = 0, genCount = 0, modCount = 0;
    const auto addHeader = [&](std::size_t i) {
        add(z.headers, headers.at(i), headers.recordSize);
        // The field is patched in the copy just appended, found from the end of the vector because
        // inserting may have moved its storage.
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
                    // The amount is the second half of the 4-byte record. at() throws for an index
                    // the map lacks, so the map must come from referenced() over the same kept
                    // headers, already numbered.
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
                    // The 0 stands in until the entries are numbered. Zones that share an
                    // instrument or sample give one entry, so it is copied once.
                    found.emplace(index, 0);
                }
            }
        }
    }
    return found;
}

// Numbers the keys of `map` 0, 1, ... in order; returns them as a list.
std::vector<std::size_t> numbered(std::map<std::size_t, std::size_t>& map) {
    // Keys 7, 12 and 40 get the numbers 0, 1 and 2, and the list holds 7, 12, 40: the map leads
    // from old index to new, the list from new to old.
    std::vector<std::size_t> order;
    for (auto& [index, number] : map) {
        number = order.size();
        order.push_back(index);
    }
    return order;
}

// Adds no pad byte, so the data must have an even length. It does for both uses here, as every
// record size is even and the "pdta" list is made of such tables.
std::vector<std::uint8_t> chunkBytes(const char* id, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out(8);
    std::memcpy(out.data(), id, 4);
    put32(out.data() + 4, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// What the cut copies or reads of the file: the INFO list whole (its
// header too), the sample chunk, the bytes of the "pdta" list's tables.
struct Layout {
    std::vector<std::uint8_t> info;
    std::optional<Chunk> samples;
    std::vector<std::uint8_t> tables;
};

// Finds the three lists by their type, in whatever order they come, and skips chunks it does not
// know. A font lacking one of them is refused.
std::optional<Layout> layoutOf(std::FILE* file) {
    if (::fseeko(file, 0, SEEK_END) != 0) {
        return std::nullopt;
    }
    const std::int64_t fileSize = ::ftello(file);
    std::uint8_t riff[12];
    if (fileSize < 12 || !readAt(file, 0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "sfbk", 4) != 0) {
        return std::nullopt;
    }
    // The RIFF size leaves out its own 8-byte header. Taking the nearer end ignores bytes added
    // after the font, and in a truncated file makes chunksIn refuse the chunk that runs off the
    // end.
    const std::int64_t end = std::min<std::int64_t>(fileSize, 8 + std::int64_t{get32(riff + 4)});
    const auto top = chunksIn(file, 12, end);
    if (!top) {
        return std::nullopt;
    }
    Layout layout;
    for (const Chunk& list : *top) {
        std::array<char, 4> type{};
        if (!list.is("LIST") || list.size < 4 || !readAt(file, list.data, type.data(), 4)) {
            continue;
        }
        if (std::memcmp(type.data(), "INFO", 4) == 0 && list.size <= kMaxInfoBytes) {
            // Header, data and pad byte are taken together so that cut can copy them unchanged: a
            // size of 301 takes 8 + 301 + 1 = 310 bytes.
            layout.info.resize(8 + list.size + (list.size & 1));
            if (!readAt(file, list.data - 8, layout.info.data(), layout.info.size())) {
                return std::nullopt;
            }
        } else if (std::memcmp(type.data(), "sdta", 4) == 0) {
            // The 4 bytes skipped are the list's type, which comes before its first inner chunk.
            const auto inner = chunksIn(file, list.data + 4, list.data + list.size);
            if (!inner) {
                return std::nullopt;
            }
            for (const Chunk& c : *inner) {
                if (c.is("smpl")) {
                    // Just the place is noted; the sample data stays in the file until read() asks
                    // for it.
                    layout.samples = c;
                } else if (c.is("sm24") && c.size > 0) {
                    // This chunk holds the low bytes of 24-bit samples. The new font has a smpl
                    // chunk alone and would lose them, so the cut is refused.
                    return std::nullopt;
                }
            }
        } else if (std::memcmp(type.data(), "pdta", 4) == 0 && list.size <= kMaxTableBytes) {
            layout.tables.resize(list.size - 4);
            if (!readAt(file, list.data + 4, layout.tables.data(), layout.tables.size())) {
                return std::nullopt;
            }
        }
    }
    if (layout.info.empty() || !layout.samples || layout.tables.empty()) {
        return std::nullopt;
    }
    return layout;
}

// The nine tables, each present, of whole records, and with the indices
// between them in order.
std::optional<std::array<Table, kTables>> tablesIn(const std::vector<std::uint8_t>& bytes) {
    std::array<Table, kTables> t{};
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        const std::uint32_t size = get32(bytes.data() + at + 4);
        // The loop's condition keeps at + 8 within the bytes, so this subtraction cannot go below
        // zero.
        if (size > bytes.size() - at - 8) {
            return std::nullopt;
        }
        for (std::size_t k = 0; k < kTables; ++k) {
            if (std::memcmp(bytes.data() + at, kTableIds[k], 4) == 0) {
                // A "phdr" of 76 bytes is two records of 38, one preset and the terminal record;
                // 80 bytes would be refused.
                if (size % kRecordSizes[k] != 0) {
                    return std::nullopt;
                }
                t[k] = {bytes.data() + at + 8, size / kRecordSizes[k], kRecordSizes[k]};
            }
        }
        at += 8 + size + (size & 1);
    }
    // The test for empty tables must come first, because ordered() reads the record at count - 1.
    if (std::any_of(t.begin(), t.end(), [](const Table& table) { return table.count == 0; }) ||
        !ordered(t[Phdr], kPresetBag, t[Pbag], t[Pgen], t[Pmod]) ||
        !ordered(t[Inst], kInstrumentBag, t[Ibag], t[Igen], t[Imod])) {
        return std::nullopt;
    }
    return t;
}

// The first preset of each choice that the font has, less those loaded.
std::set<PresetKey> chosen(const Table& presets, const std::set<std::vector<PresetKey>>& choices,
                           const std::set<PresetKey>& loaded) {
    std::set<PresetKey> present;
    // The last header is the terminal one and names no preset.
    for (std::size_t i = 0; i + 1 < presets.count; ++i) {
        present.insert({get16(presets.at(i) + kPresetBank), get16(presets.at(i) + kPresetProgram)});
    }
    std::set<PresetKey> kept;
    for (const std::vector<PresetKey>& choice : choices) {
        const auto found = std::find_if(choice.begin(), choice.end(),
                                        [&](const PresetKey& k) { return present.count(k) != 0; });
        // A choice whose first available preset is loaded already adds nothing, rather than
        // falling to its next one. With (8,30), (0,30), (0,0) and a font lacking bank 8, (0,30) is
        // kept, or nothing if that is loaded.
        if (found != choice.end() && loaded.count(*found) == 0) {
            kept.insert(*found);
        }
    }
    return kept;
}

// The preset headers of the keys, in the font's order.
std::vector<std::size_t> recordsOf(const Table& presets, const std::set<PresetKey>& keys) {
    std::vector<std::size_t> records;
    for (std::size_t i = 0; i + 1 < presets.count; ++i) {
        if (keys.count(
                {get16(presets.at(i) + kPresetBank), get16(presets.at(i) + kPresetProgram)}) != 0) {
            // Should two headers share a bank and program, both are kept.
            records.push_back(i);
        }
    }
    return records;
}

// Adds the other half of every stereo pair among the samples; false for a
// ROM sample, which has no data in the file.
bool withPartners(const Table& headers, std::map<std::size_t, std::size_t>& samples) {
    std::vector<std::size_t> open;
    // The indices are copied out first, because the loop below adds to the map.
    for (const auto& [index, number] : samples) {
        open.push_back(index);
    }
    while (!open.empty()) {
        const std::uint8_t* header = headers.at(open.back());
        open.pop_back();
        const std::uint16_t type = get16(header + kSampleType);
        const std::size_t link = get16(header + kSampleLink);
        if ((type & kRomSample) != 0) {
            return false;
        }
        // emplace reports whether the partner is new, so two halves that link to each other are
        // visited once each and the loop ends. A link beyond the last real header is ignored and
        // does not fail the cut.
        if ((type & kPairedSample) != 0 && link + 1 < headers.count &&
            samples.emplace(link, 0).second) {
            open.push_back(link);
        }
    }
    return true;
}

// The kept samples laid out anew: their headers (the terminal one last),
// where each one's points lie in the file, and the points of the new sample
// chunk, each sample followed by its zeros.
struct Placed {
    std::vector<std::uint8_t> headers;
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    std::int64_t points = 0;
};

// Numbers the samples as well as packing them, so the map passed in is ready for keepZones
// afterwards. A sample at points 1000 to 1500 with its loop at 1100 to 1400, placed when 546
// points are taken, gets 546, 1046, 646 and 946; the next one starts at 546 + 500 + 46 = 1092.
std::optional<Placed> placeSamples(const Table& headers, const Chunk& data,
                                   std::map<std::size_t, std::size_t>& samples) {
    const std::vector<std::size_t> order = numbered(samples);
    const std::int64_t points = data.size / 2;
    Placed placed;
    for (std::size_t s : order) {
        const std::uint8_t* header = headers.at(s);
        const std::int64_t start = get32(header + kSampleStart);
        const std::int64_t stop = get32(header + kSampleStart + 4);
        // An empty sample, with start equal to stop, is accepted.
        if (start > stop || stop > points) {
            return std::nullopt;
        }
        placed.headers.insert(placed.headers.end(), header, header + kSampleHeaderSize);
        std::uint8_t* copy = placed.headers.data() + placed.headers.size() - kSampleHeaderSize;
        // Start, end and the loop move with the sample.
        for (std::size_t field = 0; field < 4; ++field) {
            const std::int64_t point = get32(header + kSampleStart + 4 * field);
            // A loop point lying before the sample's start could come out negative; it is held at
            // 0 instead of wrapping to a huge number.
            put32(
                copy + kSampleStart + 4 * field,
                static_cast<std::uint32_t>(std::clamp<std::int64_t>(
                    point - start + placed.points, 0, std::numeric_limits<std::uint32_t>::max())));
        }
        // The link takes the partner's new number, or 0 when the sample it names was not kept.
        const auto link = samples.find(get16(header + kSampleLink));
        put16(copy + kSampleLink,
              link != samples.end() ? static_cast<std::uint32_t>(link->second) : 0);
        // Header fields count points of two bytes each, while the ranges are in bytes of the file.
        placed.ranges.emplace_back(data.data + 2 * start, 2 * (stop - start));
        placed.points += stop - start + kSampleTailPoints;
    }
    const std::uint8_t* terminal = headers.at(headers.count - 1);
    placed.headers.insert(placed.headers.end(), terminal, terminal + kSampleHeaderSize);
    return placed;
}

} // namespace

// Walks the events in order with the bank last selected on each channel. Each choice lists presets
// by preference, the wanted one first and then what may stand in for it, and the set drops
// repeated choices.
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
                // A bank select adds no choice by itself; it counts from the channel's next
                // program change.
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
                // unique removes only neighbours, which is enough here: bank 0 makes the first two
                // alike and program 0 the last two. Bank 8, program 5 keeps all three; bank 0,
                // program 5 leaves (0,5) and (0,0).
                choice.erase(std::unique(choice.begin(), choice.end()), choice.end());
                choices.insert(std::move(choice));
            }
            break;
        case 0x90:
            // A note-on with velocity 0 is a note-off and sounds nothing. A channel that plays
            // before its first program change needs program 0 of its default bank.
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

// The file is null when it could not be opened. The other early returns in cut close it through
// here too.
SoundFontSubset::~SoundFontSubset() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

// The piece records an offset into bytes_ and not a pointer, as later appends may move the
// storage. Both offsets must be taken before the bytes are added.
void SoundFontSubset::append(std::vector<std::uint8_t> bytes) {
    pieces_.push_back({size_, static_cast<std::int64_t>(bytes.size()),
                       static_cast<std::int64_t>(bytes_.size()), false});
    size_ += static_cast<std::int64_t>(bytes.size());
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

// Reads nothing yet. The range must lie within the file, which placeSamples has checked against
// the sample chunk.
void SoundFontSubset::appendFromFile(std::int64_t from, std::int64_t size) {
    pieces_.push_back({size_, size, from, true});
    size_ += size;
}

// A range outside the font fails before anything is copied, but a failing file read may leave the
// output partly filled. Reading moves the position of the one shared file handle, so two calls
// must not overlap.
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
    // With pieces of 300 and 1000 bytes, a read of 100 at 250 takes 50 from the end of the first
    // and 50 from the start of the second. The piece of an empty sample gives n = 0 and is passed
    // over.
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
    if (subset->file_ == nullptr) {
        return nullptr;
    }
    const std::optional<Layout> layout = layoutOf(subset->file_);
    if (!layout) {
        return nullptr;
    }
    const std::optional<std::array<Table, kTables>> tables = tablesIn(layout->tables);
    if (!tables) {
        return nullptr;
    }
    const std::array<Table, kTables>& t = *tables;

    // This may come out empty, when the font lacks the presets or all are loaded; the cut then
    // still gives a font, holding terminal records and no samples.
    subset->presets_ = chosen(t[Phdr], choices, loaded);
    const std::vector<std::size_t> presets = recordsOf(t[Phdr], subset->presets_);
    // The limit is one less than the count, so that a generator naming the terminal record fails
    // the cut.
    auto instruments = referenced(t[Phdr], kPresetBag, t[Pbag], t[Pgen], presets,
                                  kInstrumentGenerator, t[Inst].count - 1);
    if (!instruments) {
        return nullptr;
    }
    const std::vector<std::size_t> instrumentOrder = numbered(*instruments);
    auto sampleMap = referenced(t[Inst], kInstrumentBag, t[Ibag], t[Igen], instrumentOrder,
                                kSampleGenerator, t[Shdr].count - 1);
    if (!sampleMap || !withPartners(t[Shdr], *sampleMap)) {
        return nullptr;
    }
    // Must come after the stereo partners are added and before the instrument zones are copied,
    // since it gives the samples their new numbers. Copied earlier, each sample generator would be
    // written as 0.
    const std::optional<Placed> placed = placeSamples(t[Shdr], *layout->samples, *sampleMap);
    if (!placed) {
        return nullptr;
    }

    const Zones presetZones = keepZones(t[Phdr], kPresetBag, t[Pbag], t[Pmod], t[Pgen], presets,
                                        kInstrumentGenerator, *instruments);
    const Zones instrumentZones = keepZones(t[Inst], kInstrumentBag, t[Ibag], t[Imod], t[Igen],
                                            instrumentOrder, kSampleGenerator, *sampleMap);
    std::vector<std::uint8_t> pdta = {'p', 'd', 't', 'a'};
    for (const auto& [id, data] : {std::pair{"phdr", &presetZones.headers},
                                   {"pbag", &presetZones.bags},
                                   {"pmod", &presetZones.mods},
                                   {"pgen", &presetZones.gens},
                                   {"inst", &instrumentZones.headers},
                                   {"ibag", &instrumentZones.bags},
                                   {"imod", &instrumentZones.mods},
                                   {"igen", &instrumentZones.gens},
                                   {"shdr", &placed->headers}}) {
        const std::vector<std::uint8_t> chunk = chunkBytes(id, *data);
        pdta.insert(pdta.end(), chunk.begin(), chunk.end());
    }

    // RIFF "sfbk": INFO, then sdta with its one smpl chunk, then pdta.
    const std::int64_t sampleSize = 2 * placed->points;
    // The 4 is for "sfbk", 8 + 12 for the sample list's headers and 8 for the last list's header.
    // With 300 bytes of INFO, one sample of 500 points (1092 bytes with its zeros) and 1000 bytes
    // of tables, the total is 2424 and the font 2432 bytes long.
    const std::int64_t total = 4 + static_cast<std::int64_t>(layout->info.size()) + 8 + 12 +
                               sampleSize + 8 + static_cast<std::int64_t>(pdta.size());
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        return nullptr;
    }
    std::vector<std::uint8_t> head(12);
    std::memcpy(head.data(), "RIFF", 4);
    put32(head.data() + 4, static_cast<std::uint32_t>(total));
    std::memcpy(head.data() + 8, "sfbk", 4);
    head.insert(head.end(), layout->info.begin(), layout->info.end());
    std::uint8_t list[20] = {'L', 'I', 'S', 'T', 0,   0,   0, 0, 's', 'd',
                             't', 'a', 's', 'm', 'p', 'l', 0, 0, 0,   0};
    // The list's size counts its type and the inner chunk's header, 12 bytes, besides the samples.
    put32(list + 4, static_cast<std::uint32_t>(12 + sampleSize));
    put32(list + 16, static_cast<std::uint32_t>(sampleSize));
    head.insert(head.end(), list, list + 20);
    subset->append(std::move(head));
    // The pieces follow the order and spacing placeSamples used, the zeros included. A different
    // tail here would shift every later sample away from the points its header gives.
    for (const auto& [from, size] : placed->ranges) {
        subset->appendFromFile(from, size);
        subset->append(std::vector<std::uint8_t>(2 * kSampleTailPoints, 0));
    }
    // Counts the zeros after each sample as well as the samples.
    subset->sampleBytes_ = sampleSize;
    subset->append(chunkBytes("LIST", pdta));
    return subset;
}

} // namespace platform::midi
