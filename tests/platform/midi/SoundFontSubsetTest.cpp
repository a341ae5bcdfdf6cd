#include "platform/midi/SoundFontSubset.h"

#include "platform/midi/MidiFile.h"
#include "platform/midi/MidiSynth.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <filesystem>
#include <fluidsynth.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using platform::midi::PresetKey;
using platform::midi::SoundFontSubset;
using Bytes = std::vector<std::uint8_t>;
using Choices = std::set<std::vector<PresetKey>>;

void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v);
    put16(b, v >> 16);
}
std::uint32_t get16(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return get16(b, at) | get16(b, at + 2) << 16;
}
void name(Bytes& b, const char* text) {
    char field[20] = {};
    std::strncpy(field, text, sizeof field - 1);
    b.insert(b.end(), field, field + 20);
}
Bytes chunk(const char* id, const Bytes& data) {
    Bytes out(id, id + 4);
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
Bytes list(const char* type, const std::vector<Bytes>& chunks) {
    Bytes data(type, type + 4);
    for (const Bytes& c : chunks) {
        data.insert(data.end(), c.begin(), c.end());
    }
    return chunk("LIST", data);
}

// A small soundfont: presets (0,0) on a piano sample, (0,5) with a global
// zone and a modulator on a stereo pair, (128,0) a kit on one sample; each
// sample's points are 1000 x (its number + 1) + the point.
struct Font {
    struct Sample {
        std::uint32_t start, end, loopStart, loopEnd;
        std::uint16_t link, type;
    };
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
    std::vector<Header> presets = {{"Piano", 0, 0, {{{41, 0}}}},
                                   {"Pair", 0, 5, {{{48, 10}}, {{41, 1}}}},
                                   {"Kit", 128, 0, {{{41, 2}}}}};
    std::vector<Header> instruments = {{"Piano", 0, 0, {{{53, 0}}}},
                                       {"Pair", 0, 0, {{{17, 0}}, {{53, 1}}, {{53, 2}}}},
                                       {"Kit", 0, 0, {{{53, 3}}}}};
    // The zone (of the whole table, counting from 0) with the modulator.
    std::size_t presetModZone = 1;
    std::size_t instrumentModZone = 2;
    bool sm24 = false;

    static std::int16_t point(std::size_t sample, std::uint32_t at, const Sample& s) {
        return static_cast<std::int16_t>(1000 * (sample + 1) + (at - s.start));
    }

    Bytes zones(const std::vector<Header>& headers, std::size_t recordName, bool preset,
                std::size_t modZone, Bytes& bags, Bytes& mods, Bytes& gens) const {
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
        name(out, recordName == 0 ? "EOP" : "EOI");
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
        const std::uint32_t points = samples.back().end + 46;
        for (std::uint32_t at = 0; at < points; ++at) {
            std::int16_t v = 0;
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
        const Bytes phdr = zones(presets, 0, true, presetModZone, pbag, pmod, pgen);
        const Bytes inst = zones(instruments, 1, false, instrumentModZone, ibag, imod, igen);
        std::vector<Bytes> sdta = {chunk("smpl", smpl)};
        if (sm24) {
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

// The chunks of a soundfont, by id ("smpl" and the nine tables).
std::map<std::string, Bytes> chunksOf(const Bytes& file) {
    std::map<std::string, Bytes> found;
    std::function<void(std::size_t, std::size_t)> walk = [&](std::size_t at, std::size_t end) {
        while (at + 8 <= end) {
            const std::string id(file.begin() + static_cast<std::ptrdiff_t>(at),
                                 file.begin() + static_cast<std::ptrdiff_t>(at + 4));
            const std::uint32_t size = get32(file, at + 4);
            EXPECT_LE(at + 8 + size, end) << id;
            if (id == "LIST" || id == "RIFF") {
                walk(at + 12, at + 8 + size);
            } else {
                found[id] = Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                  file.begin() + static_cast<std::ptrdiff_t>(at + 8 + size));
            }
            at += 8 + size + (size & 1);
        }
    };
    walk(0, file.size());
    return found;
}

Bytes readAll(const SoundFontSubset& subset) {
    Bytes out(static_cast<std::size_t>(subset.size()));
    EXPECT_TRUE(subset.read(0, out.data(), subset.size()));
    return out;
}

class SoundFontSubsetTest : public ::testing::Test {
protected:
    std::string write(const Bytes& bytes, const char* file = "font.sf2") {
        const std::string path = (dir_.path() / file).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::unique_ptr<SoundFontSubset> cut(const Font& font, const Choices& choices,
                                         const std::set<PresetKey>& loaded = {}) {
        return SoundFontSubset::cut(write(font.bytes()), choices, loaded);
    }

    testsupport::TempDir dir_;
};

TEST_F(SoundFontSubsetTest, KeepsOnePresetWithItsZonesInstrumentsAndSamplesRenumbered) {
    const Font font;
    const auto subset = cut(font, {{{0, 5}}});
    ASSERT_NE(subset, nullptr);
    EXPECT_EQ(subset->presets(), (std::set<PresetKey>{{0, 5}}));
    const Bytes file = readAll(*subset);
    ASSERT_EQ(get32(file, 4), file.size() - 8);
    auto c = chunksOf(file);

    // Presets: "Pair" and the terminal record, its two zones from bag 0.
    ASSERT_EQ(c["phdr"].size(), 2 * 38u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c["phdr"].data())), "Pair");
    EXPECT_EQ(get16(c["phdr"], 20), 5u);
    EXPECT_EQ(get16(c["phdr"], 24), 0u);
    EXPECT_EQ(get16(c["phdr"], 38 + 24), 2u);
    // Bags (generator, modulator): the global zone holds the modulator.
    const std::vector<std::uint32_t> pbag = {0, 0, 1, 1, 2, 1};
    for (std::size_t i = 0; i < pbag.size(); ++i) {
        EXPECT_EQ(get16(c["pbag"], 2 * i), pbag[i]) << i;
    }
    ASSERT_EQ(c["pgen"].size(), 3 * 4u);
    EXPECT_EQ(get16(c["pgen"], 0), 48u);
    EXPECT_EQ(get16(c["pgen"], 4), 41u);
    EXPECT_EQ(get16(c["pgen"], 6), 0u) << "the instrument is renumbered";
    EXPECT_EQ(c["pmod"].size(), 2 * 10u);

    // Instruments: "Pair", three zones, samples 1 and 2 as 0 and 1.
    ASSERT_EQ(c["inst"].size(), 2 * 22u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c["inst"].data())), "Pair");
    EXPECT_EQ(get16(c["inst"], 22 + 20), 3u);
    const std::vector<std::uint32_t> ibag = {0, 0, 1, 0, 2, 1, 3, 1};
    for (std::size_t i = 0; i < ibag.size(); ++i) {
        EXPECT_EQ(get16(c["ibag"], 2 * i), ibag[i]) << i;
    }
    const std::vector<std::uint32_t> igen = {17, 0, 53, 0, 53, 1, 0, 0};
    for (std::size_t i = 0; i < igen.size(); ++i) {
        EXPECT_EQ(get16(c["igen"], 2 * i), igen[i]) << i;
    }
    EXPECT_EQ(c["imod"].size(), 2 * 10u);

    // Samples: each moved to the front, its loop with it, the pair still
    // linked, 46 zero points after each.
    ASSERT_EQ(c["shdr"].size(), 3 * 46u);
    const std::vector<std::uint32_t> placed[2] = {{0, 14, 2, 10, 1}, {60, 74, 62, 70, 0}};
    for (std::size_t s = 0; s < 2; ++s) {
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(get32(c["shdr"], 46 * s + 20 + 4 * k), placed[s][k]) << s << " " << k;
        }
        EXPECT_EQ(get16(c["shdr"], 46 * s + 42), placed[s][4]) << s;
    }
    const Bytes& smpl = c["smpl"];
    ASSERT_EQ(smpl.size(), 2 * 120u);
    EXPECT_EQ(subset->sampleBytes(), 240);
    for (std::uint32_t at = 0; at < 120; ++at) {
        const auto v = static_cast<std::int16_t>(get16(smpl, 2 * at));
        const std::int16_t expected = at < 14 ? static_cast<std::int16_t>(2000 + at)
                                      : at >= 60 && at < 74
                                          ? static_cast<std::int16_t>(3000 + at - 60)
                                          : 0;
        EXPECT_EQ(v, expected) << at;
    }
}

TEST_F(SoundFontSubsetTest, TakesTheFirstPresetOfEachChoiceTheFontHasAndSkipsThoseLoaded) {
    const Font font;
    const struct {
        Choices choices;
        std::set<PresetKey> loaded;
        std::set<PresetKey> kept;
    } cases[] = {
        {{{{3, 5}, {0, 5}, {0, 0}}}, {}, {{0, 5}}},
        {{{{0, 9}, {0, 0}}}, {}, {{0, 0}}},
        {{{{128, 7}, {128, 0}}, {{0, 5}}}, {}, {{128, 0}, {0, 5}}},
        {{{{9, 9}}}, {}, {}},
        {{{{0, 5}}, {{0, 0}}}, {{0, 5}}, {{0, 0}}},
        {{{{0, 5}}}, {{0, 5}}, {}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        const auto subset = cut(font, c.choices, c.loaded);
        ASSERT_NE(subset, nullptr);
        EXPECT_EQ(subset->presets(), c.kept);
        const auto chunks = chunksOf(readAll(*subset));
        EXPECT_EQ(chunks.at("phdr").size(), 38 * (c.kept.size() + 1));
    }
}

TEST_F(SoundFontSubsetTest, ReadsStretchesAcrossItsPiecesAndNothingPastItsEnd) {
    const auto subset = cut(Font{}, {{{0, 5}}, {{128, 0}}});
    ASSERT_NE(subset, nullptr);
    const Bytes whole = readAll(*subset);
    for (std::int64_t at : {0, 7, 100, 333, static_cast<int>(whole.size()) - 50}) {
        Bytes part(50);
        ASSERT_TRUE(subset->read(at, part.data(), 50)) << at;
        EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + at)) << at;
    }
    Bytes over(2);
    EXPECT_FALSE(subset->read(subset->size() - 1, over.data(), 2));
    EXPECT_FALSE(subset->read(-1, over.data(), 1));
    EXPECT_TRUE(subset->read(subset->size(), over.data(), 0));
}

// Files it leaves to the synthesiser whole: nothing, whatever is kept.
TEST_F(SoundFontSubsetTest, LeavesWhatItCannotCutWhole) {
    const struct {
        const char* what;
        std::function<void(Font&, Bytes&)> spoil;
    } cases[] = {
        {"not a RIFF file", [](Font&, Bytes& b) { b[0] = 'X'; }},
        {"not a soundfont", [](Font&, Bytes& b) { b[8] = 'X'; }},
        {"cut short", [](Font&, Bytes& b) { b.resize(b.size() - 30); }},
        {"an empty file", [](Font&, Bytes& b) { b.clear(); }},
        {"24-bit samples",
         [](Font& f, Bytes& b) {
             f.sm24 = true;
             b = f.bytes();
         }},
        {"a ROM sample",
         [](Font& f, Bytes& b) {
             f.samples[1].type |= 0x8000;
             b = f.bytes();
         }},
        {"an instrument out of range",
         [](Font& f, Bytes& b) {
             f.presets[1].zones[1][0].second = 9;
             b = f.bytes();
         }},
        {"a sample out of range",
         [](Font& f, Bytes& b) {
             f.instruments[1].zones[1][0].second = 4;
             b = f.bytes();
         }},
        {"a sample past the sample data",
         [](Font& f, Bytes& b) {
             f.samples[2].end = 5000;
             b = f.bytes();
         }},
        {"a sample ending before it starts",
         [](Font& f, Bytes& b) {
             f.samples[1].start = 80;
             b = f.bytes();
         }},
        {"bags out of order",
         [](Font& f, Bytes& b) {
             b = f.bytes();
             // The second preset's bag index, past the third's.
             const auto phdr = std::search(b.begin(), b.end(), "phdr", "phdr" + 4) - b.begin();
             b[static_cast<std::size_t>(phdr) + 8 + 38 + 24] = 7;
         }},
        {"a table of a broken size",
         [](Font& f, Bytes& b) {
             b = f.bytes();
             const auto pgen = std::search(b.begin(), b.end(), "pgen", "pgen" + 4) - b.begin();
             b[static_cast<std::size_t>(pgen) + 4] -= 2;
         }},
    };
    for (const auto& c : cases) {
        Font font;
        Bytes bytes = font.bytes();
        c.spoil(font, bytes);
        EXPECT_EQ(SoundFontSubset::cut(write(bytes), {{{0, 5}}}, {}), nullptr) << c.what;
    }
    EXPECT_EQ(SoundFontSubset::cut((dir_.path() / "missing.sf2").string(), {{{0, 5}}}, {}),
              nullptr);
}

platform::midi::MidiEvent event(std::uint8_t status, std::uint8_t a, std::uint8_t b = 0) {
    platform::midi::MidiEvent e;
    e.status = status;
    e.data1 = a;
    e.data2 = b;
    return e;
}

TEST(PresetsPlayed, FollowTheSynthesisersFallbacks) {
    const struct {
        const char* what;
        std::vector<platform::midi::MidiEvent> events;
        Choices expected;
    } cases[] = {
        {"a program", {event(0xC0, 73), event(0x90, 60, 100)}, {{{0, 73}, {0, 0}}}},
        {"a bank, then a program",
         {event(0xB1, 0, 3), event(0xC1, 32)},
         {{{3, 32}, {0, 32}, {0, 0}}}},
        {"the drum channel", {event(0xC9, 16)}, {{{128, 16}, {128, 0}}}},
        {"notes before any program",
         {event(0x92, 60, 100), event(0x99, 36, 100), event(0xC2, 5)},
         {{{0, 0}}, {{128, 0}}, {{0, 5}, {0, 0}}}},
        {"a note off as a note on", {event(0x93, 60, 0)}, {}},
        {"no events", {}, {}},
    };
    for (const auto& c : cases) {
        platform::midi::MidiSong song;
        song.events = c.events;
        EXPECT_EQ(platform::midi::presetsPlayed(song), c.expected) << c.what;
    }
}

// The synthesiser's output for the same notes on the whole General MIDI
// font and on the font cut down to the presets they use.
std::vector<float> render(const std::string& font, const std::vector<std::array<int, 4>>& notes) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    std::vector<float> out;
    if (fluid_synth_sfload(synth, font.c_str(), 1) != FLUID_FAILED) {
        for (const auto& [channel, bank, program, key] : notes) {
            fluid_synth_bank_select(synth, channel, static_cast<unsigned>(bank));
            fluid_synth_program_change(synth, channel, program);
            fluid_synth_noteon(synth, channel, key, 100);
        }
        out.resize(2 * 44100);
        fluid_synth_write_float(synth, 22050, out.data(), 0, 2, out.data(), 1, 2);
        for (const auto& note : notes) {
            fluid_synth_noteoff(synth, note[0], note[3]);
        }
        fluid_synth_write_float(synth, 22050, out.data() + 44100, 0, 2, out.data() + 44100, 1, 2);
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return out;
}

TEST_F(SoundFontSubsetTest, TheCutGeneralMidiFontSoundsAsTheWholeOne) {
    if (!std::filesystem::exists(platform::midi::kDefaultSoundFont)) {
        GTEST_SKIP() << "the General MIDI soundfont (timgm6mb-soundfont) is not installed";
    }
    // A flute, a bass, strings, a piano by fallback and the standard kit.
    const std::vector<std::array<int, 4>> notes = {
        {0, 0, 73, 72}, {1, 0, 32, 40}, {2, 0, 48, 60}, {3, 5, 1, 64}, {9, 128, 0, 38}};
    Choices choices;
    for (const auto& [channel, bank, program, key] : notes) {
        choices.insert(channel == 9
                           ? std::vector<PresetKey>{{128, program}, {128, 0}}
                           : std::vector<PresetKey>{{bank, program}, {0, program}, {0, 0}});
    }
    const auto subset = SoundFontSubset::cut(platform::midi::kDefaultSoundFont, choices, {});
    ASSERT_NE(subset, nullptr);
    EXPECT_EQ(subset->presets(),
              (std::set<PresetKey>{{0, 73}, {0, 32}, {0, 48}, {0, 1}, {128, 0}}));
    EXPECT_LT(subset->sampleBytes(), 5'000'000) << "most samples are left out";
    const std::string cutPath = write(readAll(*subset), "cut.sf2");

    const std::vector<float> whole = render(platform::midi::kDefaultSoundFont, notes);
    const std::vector<float> cut = render(cutPath, notes);
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(cut.size(), whole.size());
    EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](float v) { return v != 0.0f; }));
    EXPECT_EQ(cut, whole);
}

} // namespace
