#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::midi {

struct MidiSong;

// A preset of a soundfont, as a program change picks it.
struct PresetKey {
    int bank = 0;
    int program = 0;
    auto operator<=>(const PresetKey&) const = default;
};

// The presets a song can ask the synthesiser for, each as the synthesiser
// looks for it: the first of a choice that the soundfont has is the one
// that sounds. A melodic channel falls back to the program in bank 0 and
// then to bank 0's first program, the drum channel (channel 10) to the
// standard kit; a channel that plays before any program change sounds its
// first program.
std::set<std::vector<PresetKey>> presetsPlayed(const MidiSong& song);

// A soundfont (SF2) file cut down to some of its presets: their zones, the
// instruments these use and those instruments' samples, all renumbered, and
// a sample chunk holding only the kept samples. A General MIDI font gives
// every program and kit its own instruments, and the synthesiser keeps a
// large record for every zone it loads, whether anything plays it or not:
// loading the few presets a song uses saves most of the font's memory and
// sounds the same.
//
// The cut-down file is read back in pieces: its tables from memory, the
// samples straight from the original file, so the samples are never held
// twice.
class SoundFontSubset final {
public:
    // The presets of `choices` the font has, less those of `loaded`.
    // Nothing when the file cannot be read or holds what this does not cut
    // (24-bit or ROM samples, tables out of order or out of range): the
    // caller then loads the whole file. A subset with no presets means that
    // nothing more is needed.
    static std::unique_ptr<SoundFontSubset> cut(const std::string& path,
                                                const std::set<std::vector<PresetKey>>& choices,
                                                const std::set<PresetKey>& loaded);
    ~SoundFontSubset();
    SoundFontSubset(const SoundFontSubset&) = delete;
    SoundFontSubset& operator=(const SoundFontSubset&) = delete;

    const std::set<PresetKey>& presets() const { return presets_; }
    // Bytes of the cut-down file, and of its samples (16 bits each).
    std::int64_t size() const { return size_; }
    std::int64_t sampleBytes() const { return sampleBytes_; }

    // Copies bytes [at, at + count) of the cut-down file; false when that
    // reaches past its end or the original file cannot be read.
    bool read(std::int64_t at, void* out, std::int64_t count) const;

private:
    SoundFontSubset() = default;

    // A stretch of the cut-down file: from `bytes_` at `from`, or from the
    // original file at `from` when `inFile`.
    struct Piece {
        std::int64_t at;
        std::int64_t size;
        std::int64_t from;
        bool inFile;
    };
    void append(std::vector<std::uint8_t> bytes);
    void appendFromFile(std::int64_t from, std::int64_t size);

    std::FILE* file_ = nullptr;
    std::vector<Piece> pieces_;
    std::vector<std::uint8_t> bytes_;
    std::int64_t size_ = 0;
    std::int64_t sampleBytes_ = 0;
    std::set<PresetKey> presets_;
};

} // namespace platform::midi
