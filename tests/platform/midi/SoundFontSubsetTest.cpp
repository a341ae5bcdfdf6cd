/*
 * Checks the cutting of a soundfont down to the presets a song needs. Most tests write a tiny
 * generated font to a temporary directory, cut it, read the result back as one file and take its
 * chunks apart to compare records. A null result means the font cannot be cut, while a subset with
 * no presets is a valid answer. The last tests cover the choice of presets from a song's events
 * and compare the sound of a cut General MIDI font with that of the whole one.
 */
#include "platform/midi/SoundFontSubset.h"

#include "platform/midi/MidiFile.h"
#include "platform/midi/MidiSynth.h"
#include "tests/support/TempDir.h"
#include "tests/support/TinySoundFont.h"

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
using Font = testsupport::TinySoundFont;
using Choices = std::set<std::vector<PresetKey>>;

// Soundfont numbers are little-endian. There is no bounds check, so the offset must lie inside the
// table.
std::uint32_t get16(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return get16(b, at) | get16(b, at + 2) << 16;
}
// The chunks of a soundfont, by id ("smpl" and the nine tables).
std::map<std::string, Bytes> chunksOf(const Bytes& file) {
    std::map<std::string, Bytes> found;
    // A std::function because the walk calls itself for nested lists, which a plain lambda cannot
    // do by name.
    std::function<void(std::size_t, std::size_t)> walk = [&](std::size_t at, std::size_t end) {
        // A chunk needs eight bytes of header, four of id and four of size; a shorter rest ends
        // the walk.
        while (at + 8 <= end) {
            const std::string id(file.begin() + static_cast<std::ptrdiff_t>(at),
                                 file.begin() + static_cast<std::ptrdiff_t>(at + 4));
            const std::uint32_t size = get32(file, at + 4);
            EXPECT_LE(at + 8 + size, end) << id;
            if (id == "LIST" || id == "RIFF") {
                // The size of a list counts its four-byte type, so the children start at 12 while
                // the end is still measured from 8.
                walk(at + 12, at + 8 + size);
            } else {
                found[id] = Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                  file.begin() + static_cast<std::ptrdiff_t>(at + 8 + size));
            }
            // Chunks start on even offsets: one of size 5 takes 8 + 5 + 1 = 14 bytes.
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
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller opens the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Each inner list in `choices` holds alternatives in order of preference, and `loaded` names
    // presets that are not to be brought again. A further call in the same test overwrites
    // font.sf2.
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
    // The RIFF size leaves out its own eight-byte header.
    ASSERT_EQ(get32(file, 4), file.size() - 8);
    auto c = chunksOf(file);

    // Presets: "Pair" and the terminal record, its two zones from bag 0.
    ASSERT_EQ(c["phdr"].size(), 2 * 38u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c["phdr"].data())), "Pair");
    EXPECT_EQ(get16(c["phdr"], 20), 5u);
    EXPECT_EQ(get16(c["phdr"], 24), 0u);
    // A preset's zones run from its own bag index to that of the next record, so the terminal
    // record's 2 gives "Pair" two zones, bags 0 and 1.
    EXPECT_EQ(get16(c["phdr"], 38 + 24), 2u);
    // Bags (generator, modulator): the global zone holds the modulator.
    const std::vector<std::uint32_t> pbag = {0, 0, 1, 1, 2, 1};
    // Read in pairs: zone 0 starts at generator 0 and modulator 0, zone 1 at 1 and 1, and the
    // terminal bag closes both at 2 and 1. Zone 1 therefore has one generator and no modulator.
    for (std::size_t i = 0; i < pbag.size(); ++i) {
        EXPECT_EQ(get16(c["pbag"], 2 * i), pbag[i]) << i;
    }
    ASSERT_EQ(c["pgen"].size(), 3 * 4u);
    EXPECT_EQ(get16(c["pgen"], 0), 48u);
    // Generator 41 links a preset zone to its instrument, so its amount must be the index in the
    // cut table.
    EXPECT_EQ(get16(c["pgen"], 4), 41u);
    EXPECT_EQ(get16(c["pgen"], 6), 0u) << "the instrument is renumbered";
    EXPECT_EQ(c["pmod"].size(), 2 * 10u);

    // Instruments: "Pair", three zones, samples 1 and 2 as 0 and 1.
    ASSERT_EQ(c["inst"].size(), 2 * 22u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c["inst"].data())), "Pair");
    EXPECT_EQ(get16(c["inst"], 22 + 20), 3u);
    // Pairs again: the modulator index rises from 0 to 1 between the second and third bags, so the
    // one modulator belongs to the second zone.
    const std::vector<std::uint32_t> ibag = {0, 0, 1, 0, 2, 1, 3, 1};
    for (std::size_t i = 0; i < ibag.size(); ++i) {
        EXPECT_EQ(get16(c["ibag"], 2 * i), ibag[i]) << i;
    }
    // Pairs of generator and amount. 53 links a zone to a sample, here the new numbers 0 and 1,
    // and the closing pair of zeros is the terminal record.
    const std::vector<std::uint32_t> igen = {17, 0, 53, 0, 53, 1, 0, 0};
    for (std::size_t i = 0; i < igen.size(); ++i) {
        EXPECT_EQ(get16(c["igen"], 2 * i), igen[i]) << i;
    }
    EXPECT_EQ(c["imod"].size(), 2 * 10u);

    // Samples: each moved to the front, its loop with it, the pair still
    // linked, 46 zero points after each.
    ASSERT_EQ(c["shdr"].size(), 3 * 46u);
    // Start, end, loop start, loop end and linked sample. The first sample has 14 points, and 14 +
    // 46 zeros puts the second at 60; its loop begins at 62, two points in, as in the first. The
    // links 1 and 0 point at each other by new number.
    const std::vector<std::uint32_t> placed[2] = {{0, 14, 2, 10, 1}, {60, 74, 62, 70, 0}};
    for (std::size_t s = 0; s < 2; ++s) {
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(get32(c["shdr"], 46 * s + 20 + 4 * k), placed[s][k]) << s << " " << k;
        }
        EXPECT_EQ(get16(c["shdr"], 46 * s + 42), placed[s][4]) << s;
    }
    const Bytes& smpl = c["smpl"];
    // Two samples of 14 + 46 points make 120 points, of two bytes each.
    ASSERT_EQ(smpl.size(), 2 * 120u);
    EXPECT_EQ(subset->sampleBytes(), 240);
    for (std::uint32_t at = 0; at < 120; ++at) {
        const auto v = static_cast<std::int16_t>(get16(smpl, 2 * at));
        // The points of each sample count up from a base of its own, so a value shows both which
        // sample it came from and its place there: point 61 must be 3001.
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
        // Even when nothing is kept, as for an unknown preset, one already loaded or no choices at
        // all, the result is a subset and not null.
        ASSERT_NE(subset, nullptr);
        EXPECT_EQ(subset->presets(), c.kept);
        const auto chunks = chunksOf(readAll(*subset));
        // The terminal record is there too, so an empty subset still has a preset table of 38
        // bytes.
        EXPECT_EQ(chunks.at("phdr").size(), 38 * (c.kept.size() + 1));
    }
}

TEST_F(SoundFontSubsetTest, ReadsStretchesAcrossItsPiecesAndNothingPastItsEnd) {
    const auto subset = cut(Font{}, {{{0, 5}}, {{128, 0}}});
    ASSERT_NE(subset, nullptr);
    const Bytes whole = readAll(*subset);
    // The last offset makes the read finish exactly at the end of the file. The cast to int is
    // needed because the elements of a braced list must share one type.
    for (std::int64_t at : {0, 7, 100, 333, static_cast<int>(whole.size()) - 50}) {
        Bytes part(50);
        ASSERT_TRUE(subset->read(at, part.data(), 50)) << at;
        EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + at)) << at;
    }
    Bytes over(2);
    // One byte is left at this offset, so a read of two must fail as a whole instead of returning
    // part.
    EXPECT_FALSE(subset->read(subset->size() - 1, over.data(), 2));
    EXPECT_FALSE(subset->read(-1, over.data(), 1));
    // Reading nothing at the very end is within bounds and succeeds.
    EXPECT_TRUE(subset->read(subset->size(), over.data(), 0));
}

// Files it leaves to the synthesiser whole: nothing, whatever is kept.
TEST_F(SoundFontSubsetTest, LeavesWhatItCannotCutWhole) {
    // `spoil` gets both the font model and its bytes. Damage to the file's framing is done on the
    // bytes; damage to a record is mostly done on the model, which then has to be written out
    // again into `b` to take effect.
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
             // Eight bytes of chunk header, one preset record of 38, then the bag index at offset
             // 24 of the second record.
             b[static_cast<std::size_t>(phdr) + 8 + 38 + 24] = 7;
         }},
        {"a table of a broken size",
         [](Font& f, Bytes& b) {
             b = f.bytes();
             const auto pgen = std::search(b.begin(), b.end(), "pgen", "pgen" + 4) - b.begin();
             // The byte after the id is the low byte of the chunk size. Two less is no longer a
             // multiple of the four-byte generator record.
             b[static_cast<std::size_t>(pgen) + 4] -= 2;
         }},
    };
    for (const auto& c : cases) {
        // A fresh font for each case, so that one case's damage does not carry over to the next.
        Font font;
        Bytes bytes = font.bytes();
        c.spoil(font, bytes);
        EXPECT_EQ(SoundFontSubset::cut(write(bytes), {{{0, 5}}}, {}), nullptr) << c.what;
    }
    EXPECT_EQ(SoundFontSubset::cut((dir_.path() / "missing.sf2").string(), {{{0, 5}}}, {}),
              nullptr);
}

// Tick and frame keep their defaults; the tests here rely on the order of the list alone. `b` may
// be left out for program changes, which have one data byte.
platform::midi::MidiEvent event(std::uint8_t status, std::uint8_t a, std::uint8_t b = 0) {
    platform::midi::MidiEvent e;
    e.status = status;
    e.data1 = a;
    e.data2 = b;
    return e;
}

// A melodic channel falls back from its bank and program to the same program in bank 0, then to
// 0:0; channel 9 uses bank 128 and falls back to 128:0. A program change counts even with no note
// after it, and a note before any program needs the channel's default. In the bank case, bank 3
// and program 32 give 3:32, 0:32, 0:0.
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
    // Reverb and chorus are switched off so that the output is that of the voices alone, which the
    // exact comparison depends on.
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    std::vector<float> out;
    // If the font fails to load, the result stays empty, which the caller checks for before
    // comparing.
    if (fluid_synth_sfload(synth, font.c_str(), 1) != FLUID_FAILED) {
        for (const auto& [channel, bank, program, key] : notes) {
            // The bank must be set first, because the program change looks up its preset in the
            // channel's current bank.
            fluid_synth_bank_select(synth, channel, static_cast<unsigned>(bank));
            fluid_synth_program_change(synth, channel, program);
            fluid_synth_noteon(synth, channel, key, 100);
        }
        out.resize(2 * 44100);
        // Half a second of interleaved stereo: left from offset 0 and right from offset 1, each
        // with a stride of 2.
        fluid_synth_write_float(synth, 22050, out.data(), 0, 2, out.data(), 1, 2);
        for (const auto& note : notes) {
            fluid_synth_noteoff(synth, note[0], note[3]);
        }
        // The second half starts at float 44100, which is 22050 frames of two channels. With the
        // notes released in between, the release phase is compared as well.
        fluid_synth_write_float(synth, 22050, out.data() + 44100, 0, 2, out.data() + 44100, 1, 2);
    }
    // The synthesiser uses the settings, so it has to be deleted before them.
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
        // The same fallback order as presetsPlayed() gives. The note on channel 3 asks for 5:1,
        // and the set expected below has 0:1 in its place.
        choices.insert(channel == 9
                           ? std::vector<PresetKey>{{128, program}, {128, 0}}
                           : std::vector<PresetKey>{{bank, program}, {0, program}, {0, 0}});
    }
    const auto subset = SoundFontSubset::cut(platform::midi::kDefaultSoundFont, choices, {});
    ASSERT_NE(subset, nullptr);
    EXPECT_EQ(subset->presets(),
              (std::set<PresetKey>{{0, 73}, {0, 32}, {0, 48}, {0, 1}, {128, 0}}));
    EXPECT_LT(subset->sampleBytes(), 5'000'000) << "most samples are left out";
    // Written out under its own name, so the synthesiser loads the cut font as an ordinary file.
    const std::string cutPath = write(readAll(*subset), "cut.sf2");

    const std::vector<float> whole = render(platform::midi::kDefaultSoundFont, notes);
    const std::vector<float> cut = render(cutPath, notes);
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(cut.size(), whole.size());
    // Without this, two silent renders would compare equal and prove nothing.
    EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](float v) { return v != 0.0f; }));
    // Exact equality of floats is intended: cutting moves the sample points and renumbers records
    // but must not change a value that reaches the output.
    EXPECT_EQ(cut, whole);
}

} // namespace
