/*
 * Parses a Standard MIDI File and converts its tick times to output frames. read checks the header
 * and walks the chunks; a TrackReader for each track appends to one shared event list and one
 * tempo list and raises the common end tick. Only then does placeEvents sort both lists, build the
 * tempo segments and stamp each event with its frame, since a tempo in one track governs all the
 * others. The MidiSong lookups rely on that sorted order. A failed check throws Refused, which
 * readMidiFile turns into a null result.
 */
#include "platform/midi/MidiFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace platform::midi {

namespace {

constexpr double kOutputRate = 44100.0;
// Holds from tick 0 until the first tempo event; it equals 120 quarter notes a minute.
constexpr std::uint32_t kDefaultTempo = 500000; // microseconds a quarter note

// Why a file is refused; caught by readMidiFile only.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The caller must have checked that four bytes are there. Each byte is widened before its shift so
// that the top one cannot overflow a signed int.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

int be16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

struct Tempo {
    std::uint32_t tick;
    std::uint32_t microseconds;
};

// Reads the events of one track chunk, every read checked against its end.
class TrackReader {
public:
    TrackReader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

    // Appends to lists shared by all tracks, so events come out in order within a track but not
    // across tracks. endTick only ever grows, ending as the latest end of any track.
    void read(std::vector<MidiEvent>& events, std::vector<Tempo>& tempos, std::uint32_t& endTick) {
        std::uint64_t tick = 0;
        std::uint8_t running = 0;
        while (p_ < end_) {
            tick += number();
            // Checked before the trailing-delta case too: that delta sets
            // the track's end, which must stay within the longest time.
            if (tick > kMaxMidiTick) {
                throw Refused("a track runs beyond the longest time taken");
            }
            if (p_ == end_) {
                break; // a last delta time with nothing after it
            }
            // Fits, because the tick was just checked against kMaxMidiTick.
            const auto at = static_cast<std::uint32_t>(tick);
            std::uint8_t status = byte();
            if (status < 0x80) {
                if (running == 0) {
                    throw Refused("a data byte without a status byte before it");
                }
                // For the bytes 90 3C 40 00 3E 40, the 3E after the delta 00 is below 0x80, so it
                // is put back and read again as the first data byte of a second 90 message.
                --p_; // the byte is the first data byte
                status = running;
            }
            // Running status carries across meta and system exclusive events,
            // as files in the wild expect.
            if (status == 0xFF) {
                if (meta(at, tempos)) {
                    endTick = std::max(endTick, at);
                    return;
                }
            } else if (status == 0xF0 || status == 0xF7) {
                // The length must be read even though the content is dropped, or the next delta
                // time would be taken from inside the message.
                skip(number());
            } else if (status >= 0xF0) {
                throw Refused("a system message inside a track");
            } else {
                running = status;
                channel(at, status, events);
            }
        }
        // No end of track: the track ends after its last event.
        endTick = std::max(endTick, static_cast<std::uint32_t>(tick));
    }

private:
    std::uint8_t byte() {
        if (p_ >= end_) {
            throw Refused("an event runs past the end of its track");
        }
        return *p_++;
    }

    std::uint8_t dataByte() {
        const std::uint8_t b = byte();
        if (b >= 0x80) {
            throw Refused("a status byte where a data byte belongs");
        }
        return b;
    }

    // A variable-length number: at most four bytes, seven bits each.
    std::uint32_t number() {
        // The high bit of a byte says that another follows: 81 48 gives 1 * 128 + 72 = 200. Four
        // bytes reach at most 0x0FFFFFFF, the same value as kMaxMidiTick.
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte();
            value = (value << 7) | (b & 0x7Fu);
            if ((b & 0x80) == 0) {
                return value;
            }
        }
        throw Refused("a variable-length number longer than four bytes");
    }

    void skip(std::uint32_t length) {
        // Compared with the bytes left rather than by moving p_ first, so no pointer beyond the
        // end is ever formed.
        if (length > static_cast<std::size_t>(end_ - p_)) {
            throw Refused("an event longer than what is left of its track");
        }
        p_ += length;
    }

    // Answers true at the end of track.
    bool meta(std::uint32_t tick, std::vector<Tempo>& tempos) {
        const std::uint8_t type = byte();
        const std::uint32_t length = number();
        // Kept before the skip, which both moves on and proves that the whole payload lies within
        // the track.
        const std::uint8_t* data = p_;
        skip(length);
        if (type == 0x2F) {
            return true;
        }
        if (type == 0x51 && length == 3) {
            // Three bytes, high one first: 07 A1 20 is 500000 microseconds a quarter note.
            const std::uint32_t us = (std::uint32_t{data[0]} << 16) | (data[1] << 8) | data[2];
            // A tempo of 0 is ignored: it would make framesPerTick 0, and tickAt divides by that.
            if (us != 0) {
                tempos.push_back({tick, us});
            }
        }
        return false;
    }

    void channel(std::uint32_t tick, std::uint8_t status, std::vector<MidiEvent>& events) {
        const std::uint8_t kind = status & 0xF0;
        MidiEvent e;
        e.tick = tick;
        e.status = status;
        e.data1 = dataByte();
        // Program change and channel pressure carry one data byte; reading a second would swallow
        // the next delta time. data2 stays 0 for them.
        if (kind != 0xC0 && kind != 0xD0) {
            e.data2 = dataByte();
        }
        // The list is shared, so the limit covers the whole song and not each track.
        if (events.size() >= kMaxMidiEvents) {
            throw Refused("more events than the reader takes");
        }
        events.push_back(e);
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Output frames per tick for a tempo, or for an SMPTE division.
double framesPerTick(int division, std::uint32_t tempo) {
    if ((division & 0x8000) != 0) {
        // The high byte is the negated frame rate: division 0xE728 holds 0xE7 = -25 and 0x28 = 40,
        // so 25 * 40 = 1000 ticks a second, or 44.1 output frames each.
        const int fps = -static_cast<std::int8_t>(division >> 8);
        const int perFrame = division & 0xFF;
        // 29 stands for the 29.97 rate, exactly 30000 / 1001.
        const double rate = fps == 29 ? 30000.0 / 1001.0 : fps;
        return kOutputRate / (rate * perFrame);
    }
    // With 480 ticks a quarter note at 500000 microseconds, a tick lasts 45.9375 output frames.
    return tempo * kOutputRate / (1e6 * division);
}

// Must pass before framesPerTick is called, which divides by these values.
void checkDivision(int division) {
    if (division == 0) {
        throw Refused("a division of 0");
    }
    if ((division & 0x8000) != 0) {
        const int fps = -static_cast<std::int8_t>(division >> 8);
        if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || (division & 0xFF) == 0) {
            throw Refused("an SMPTE division of no known frame rate");
        }
    }
}

void placeEvents(MidiSong& song, std::vector<Tempo>& tempos) {
    // Stable, so of several tempos at one tick the one read last stays last and wins below.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    const bool smpte = (song.division & 0x8000) != 0;
    // A segment at tick 0 always exists, so every tick has one to be measured from.
    song.segments.push_back({0, 0.0, framesPerTick(song.division, kDefaultTempo)});
    // An SMPTE division fixes the length of a tick in real time, so tempo events have no effect on
    // it.
    if (!smpte) {
        for (const Tempo& t : tempos) {
            MidiSong::Segment& last = song.segments.back();
            // The stretch up to the change is measured at the old rate: at 45.9375 frames a tick,
            // a change at tick 960 falls on frame 44100.
            const double frame = last.frame + (t.tick - last.tick) * last.framesPerTick;
            const double step = framesPerTick(song.division, t.microseconds);
            // Overwriting instead of adding keeps segment ticks strictly increasing.
            if (t.tick == last.tick) {
                last.framesPerTick = step;
            } else {
                song.segments.push_back({t.tick, frame, step});
            }
        }
    }
    // Stable, so messages at the same tick keep their track order and their order within a track,
    // as a bank select and its program change need.
    std::stable_sort(song.events.begin(), song.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    for (MidiEvent& e : song.events) {
        e.frame = song.frameAt(e.tick);
    }
    song.endFrame = song.frameAt(song.endTick);
}

std::shared_ptr<MidiSong> read(std::span<const std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    const std::uint8_t* data = bytes.data();
    if (size > kMaxMidiBytes) {
        throw Refused("larger than the reader takes");
    }
    // 14 bytes cover the chunk name, its length and the three header words, so the reads below
    // stay inside the data.
    if (size < 14 || std::memcmp(data, "MThd", 4) != 0) {
        throw Refused("no MThd header");
    }
    const std::uint32_t headerLength = be32(data + 4);
    auto song = std::make_shared<MidiSong>();
    song->format = be16(data + 8);
    song->tracks = be16(data + 10);
    song->division = be16(data + 12);
    if (headerLength < 6 || headerLength > size - 8) {
        throw Refused("a header length beyond the file");
    }
    if (song->format > 1 || song->tracks < 1 || song->tracks > kMaxMidiTracks ||
        (song->format == 0 && song->tracks != 1)) {
        throw Refused("a format or track count not played");
    }
    checkDivision(song->division);
    std::vector<Tempo> tempos;
    // A longer header is skipped over. From here on `at` never exceeds size, which keeps the
    // unsigned subtractions below from wrapping.
    std::size_t at = 8 + headerLength;
    int found = 0;
    while (found < song->tracks) {
        if (size - at < 8) {
            throw Refused("fewer tracks than the header counts");
        }
        const std::uint32_t length = be32(data + at + 4);
        if (length > size - at - 8) {
            throw Refused("a chunk longer than the file");
        }
        // Chunks of other kinds are stepped over without counting. Bytes after the last counted
        // track are not looked at.
        if (std::memcmp(data + at, "MTrk", 4) == 0) {
            TrackReader(data + at + 8, length).read(song->events, tempos, song->endTick);
            ++found;
        }
        at += 8 + length;
    }
    placeEvents(*song, tempos);
    return song;
}

} // namespace

double MidiSong::frameAt(std::uint32_t tick) const {
    // Finds the first segment that starts after the tick; the one before it is in force, also when
    // the tick is exactly its start.
    auto it = std::upper_bound(segments.begin(), segments.end(), tick,
                               [](std::uint32_t t, const Segment& s) { return t < s.tick; });
    if (it == segments.begin()) {
        return 0.0;
    }
    --it;
    return it->frame + (tick - it->tick) * it->framesPerTick;
}

std::uint32_t MidiSong::tickAt(double frame) const {
    auto it = std::upper_bound(segments.begin(), segments.end(), frame,
                               [](double f, const Segment& s) { return f < s.frame; });
    if (it == segments.begin() || frame <= 0.0) {
        return 0;
    }
    --it;
    const double ticks = it->tick + (frame - it->frame) / it->framesPerTick;
    // Rounds down to the tick already reached. The cap keeps the value in range for the
    // conversion, however large the frame.
    return static_cast<std::uint32_t>(std::min<double>(ticks, kMaxMidiTick));
}

// A binary search that needs events sorted by tick; answers events.size() when none is that late.
std::size_t MidiSong::firstEventAt(std::uint32_t tick) const {
    return static_cast<std::size_t>(
        std::lower_bound(events.begin(), events.end(), tick,
                         [](const MidiEvent& e, std::uint32_t t) { return e.tick < t; }) -
        events.begin());
}

std::vector<MidiEvent> MidiSong::stateAt(std::uint32_t tick) const {
    // Per channel: 128 controllers, then program, channel pressure, pitch bend.
    constexpr int kSlots = 131;
    // Holds the index of the latest message for each channel and slot, -1 for none. Controller 7
    // on channel 2 sits at 2 * 131 + 7 = 269.
    std::vector<std::int32_t> last(16 * kSlots, -1);
    const std::size_t end = firstEventAt(tick);
    for (std::size_t i = 0; i < end; ++i) {
        const MidiEvent& e = events[i];
        const int channel = e.status & 0x0F;
        int slot = -1;
        switch (e.status & 0xF0) {
        case 0xB0:
            slot = e.data1;
            break;
        case 0xC0:
            slot = 128;
            break;
        case 0xD0:
            slot = 129;
            break;
        case 0xE0:
            slot = 130;
            break;
        // Notes and key pressure take no slot: a start in the middle does not bring back notes
        // begun earlier.
        default:
            break;
        }
        if (slot >= 0) {
            last[channel * kSlots + slot] = static_cast<std::int32_t>(i);
        }
    }
    std::vector<std::int32_t> chosen;
    for (std::int32_t index : last) {
        if (index >= 0) {
            chosen.push_back(index);
        }
    }
    // In file order, so that a bank select still comes before its program.
    std::sort(chosen.begin(), chosen.end());
    std::vector<MidiEvent> out;
    out.reserve(chosen.size());
    for (std::int32_t index : chosen) {
        out.push_back(events[static_cast<std::size_t>(index)]);
    }
    return out;
}

std::shared_ptr<const MidiSong> readMidiFile(std::span<const std::uint8_t> bytes,
                                             std::string* refusal) {
    try {
        return read(bytes);
    } catch (const Refused& e) {
        if (refusal != nullptr) {
            *refusal = e.what();
        }
    } catch (const std::bad_alloc&) {
        if (refusal != nullptr) {
            *refusal = "out of memory";
        }
    }
    return nullptr;
}

} // namespace platform::midi
