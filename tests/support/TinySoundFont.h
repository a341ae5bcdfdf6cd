/*
 * Assembles a complete soundfont in memory from plain tables that a test may edit first. The small
 * helpers append little-endian fields and wrap data into chunks and lists; zones turns the preset
 * and the instrument tables into linked index records, and bytes joins everything into one RIFF
 * chunk. The links are not checked, so an edited table is written as it stands.
 */
#pragma once

// A small soundfont (SF2) built field by field, for the tests and the fuzz
// seeds of the soundfont cutter: presets (0,0) on a piano sample, (0,5) with
// a global zone and a modulator on a stereo pair, (128,0) a kit on one
// sample; each sample's points are 1000 x (its number + 1) + the point. Its
// fields can be changed before bytes() to spoil it.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {
namespace sf2 {

using Bytes = std::vector<std::uint8_t>;

// Low byte first; higher bits are dropped, so put32 can pass the whole value for its lower half.
inline void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v);
    put16(b, v >> 16);
}
// Fixed 20-byte field, zero-filled; longer text is cut to 19 characters so that a zero always ends
// it.
inline void name(Bytes& b, const char* text) {
    char field[20] = {};
    std::strncpy(field, text, sizeof field - 1);
    b.insert(b.end(), field, field + 20);
}
// Adds no padding byte after odd data, so callers have to pass an even number of bytes to keep the
// next chunk aligned.
inline Bytes chunk(const char* id, const Bytes& data) {
    Bytes out(id, id + 4);
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
inline Bytes list(const char* type, const std::vector<Bytes>& chunks) {
    Bytes data(type, type + 4);
    for (const Bytes& c : chunks) {
        data.insert(data.end(), c.begin(), c.end());
    }
    return chunk("LIST", data);
}

struct TinySoundFont {
    struct Sample {
        std::uint32_t start, end, loopStart, loopEnd;
        std::uint16_t link, type;
    };
    // The 46 points between one sample's end and the next one's start stay silent. Samples 1 and 2
    // name each other in link as the two sides of a stereo pair.
    std::vector<Sample> samples = {{0, 10, 2, 8, 0, 1},
                                   {56, 70, 58, 66, 2, 2},
                                   {116, 130, 118, 126, 1, 4},
                                   {176, 186, 177, 185, 0, 1}};
    // Each preset's zones, each zone's generators (operator, amount).
    struct Header {
        const char* name;
        int bank, program;
        std::vector<std::vector<std::pair<int, int>>> zones;
    };
    // Operator 41 selects an instrument by its place in the instruments table; there, operator 53
    // selects a sample in the same way. Reordering either table means changing these amounts.
    std::vector<Header> presets = {{"Piano", 0, 0, {{{41, 0}}}},
                                   {"Pair", 0, 5, {{{48, 10}}, {{41, 1}}}},
                                   {"Kit", 128, 0, {{{41, 2}}}}};
    std::vector<Header> instruments = {{"Piano", 0, 0, {{{53, 0}}}},
                                       {"Pair", 0, 0, {{{17, 0}}, {{53, 1}}, {{53, 2}}}},
                                       {"Kit", 0, 0, {{{53, 3}}}}};
    // The zone (of the whole table, counting from 0) with the modulator.
    std::size_t presetModZone = 1;
    // Zones 0 and 1 are the piano's only zone and the pair's global zone, so 2 is the pair's first
    // sample zone.
    std::size_t instrumentModZone = 2;
    bool sm24 = false;

    // For sample 1, which starts at 56, point 60 is 2000 + 4 = 2004, so a value tells both the
    // sample and the place in it.
    static std::int16_t point(std::size_t sample, std::uint32_t at, const Sample& s) {
        return static_cast<std::int16_t>(1000 * (sample + 1) + (at - s.start));
    }

    // Returns the header records and appends to bags, mods and gens. A header stores its first
    // zone, and a zone its first generator and modulator; where each run ends is known only from
    // the next record. With the default presets, Pair starts at zone 1 and Kit at zone 3.
    Bytes zones(const std::vector<Header>& headers, bool preset, std::size_t modZone, Bytes& bags,
                Bytes& mods, Bytes& gens) const {
        Bytes out;
        std::uint32_t bag = 0, gen = 0, mod = 0;
        for (const Header& h : headers) {
            name(out, h.name);
            if (preset) {
                put16(out, static_cast<std::uint32_t>(h.program));
                put16(out, static_cast<std::uint32_t>(h.bank));
            }
            put16(out, bag);
            if (preset) {
                out.insert(out.end(), 12, 0);
            }
            for (const auto& zone : h.zones) {
                put16(bags, gen);
                put16(bags, mod);
                for (const auto& [op, amount] : zone) {
                    put16(gens, static_cast<std::uint32_t>(op));
                    put16(gens, static_cast<std::uint32_t>(amount));
                    ++gen;
                }
                // bag counts through the whole table, so a modZone past the last zone simply
                // writes no modulator.
                if (bag == modZone) {
                    const std::uint16_t m[5] = {0x0502, 48, 77, 0, 0};
                    for (std::uint16_t v : m) {
                        put16(mods, v);
                    }
                    ++mod;
                }
                ++bag;
            }
        }
        // The closing record gives the last real header its end: with the default presets it holds
        // zone 4. The closing bag, generator and modulator below do the same for the last zone.
        name(out, preset ? "EOP" : "EOI");
        if (preset) {
            out.insert(out.end(), 4, 0);
        }
        put16(out, bag);
        if (preset) {
            out.insert(out.end(), 12, 0);
        }
        put16(bags, gen);
        put16(bags, mod);
        gens.insert(gens.end(), 4, 0);
        mods.insert(mods.end(), 10, 0);
        return out;
    }

    Bytes bytes() const {
        Bytes smpl;
        // Needs at least one sample, and the last must be the one that ends furthest on. With the
        // defaults this is 186 + 46 = 232 points.
        const std::uint32_t points = samples.back().end + 46;
        for (std::uint32_t at = 0; at < points; ++at) {
            std::int16_t v = 0;
            // Points outside every sample stay 0; where samples overlap, the later one wins.
            for (std::size_t s = 0; s < samples.size(); ++s) {
                if (at >= samples[s].start && at < samples[s].end) {
                    v = point(s, at, samples[s]);
                }
            }
            put16(smpl, static_cast<std::uint16_t>(v));
        }
        Bytes shdr;
        for (std::size_t s = 0; s < samples.size(); ++s) {
            const Sample& x = samples[s];
            name(shdr, ("s" + std::to_string(s)).c_str());
            for (std::uint32_t v : {x.start, x.end, x.loopStart, x.loopEnd, 44100u}) {
                put32(shdr, v);
            }
            shdr.push_back(60);
            shdr.push_back(0);
            put16(shdr, x.link);
            put16(shdr, x.type);
        }
        name(shdr, "EOS");
        shdr.insert(shdr.end(), 26, 0);
        Bytes pbag, pmod, pgen, ibag, imod, igen;
        // These calls also fill the bag, modulator and generator tables, so they have to come
        // before the pdta list is put together.
        const Bytes phdr = zones(presets, true, presetModZone, pbag, pmod, pgen);
        const Bytes inst = zones(instruments, false, instrumentModZone, ibag, imod, igen);
        std::vector<Bytes> sdta = {chunk("smpl", smpl)};
        if (sm24) {
            // One byte per point, rounded up to an even size: 233 points would take 234 bytes.
            sdta.push_back(chunk("sm24", Bytes(points + (points & 1), 0)));
        }
        Bytes body(4, 0);
        std::memcpy(body.data(), "sfbk", 4);
        for (const Bytes& l :
             {list("INFO", {chunk("ifil", {2, 0, 1, 0}), chunk("INAM", Bytes{'T', 0})}),
              list("sdta", sdta),
              list("pdta", {chunk("phdr", phdr), chunk("pbag", pbag), chunk("pmod", pmod),
                            chunk("pgen", pgen), chunk("inst", inst), chunk("ibag", ibag),
                            chunk("imod", imod), chunk("igen", igen), chunk("shdr", shdr)})}) {
            body.insert(body.end(), l.begin(), l.end());
        }
        return chunk("RIFF", body);
    }
};

} // namespace sf2

using sf2::TinySoundFont;

} // namespace testsupport
