/*
 * Builds damaged copies of one content file. variantsOf emits truncations first, then random
 * single-byte flips, then extreme values written into the header fields that fieldsOf locates.
 * fieldsOf picks a locator by the path's ending and drops each field that does not fit in the
 * bytes, so the locators may push offsets unchecked and setField may write unchecked. The one
 * state carried between calls is the caller's random engine, so the same seed and call order
 * repeat the same flips.
 */
#include "tests/reliability/ContentVariants.h"

#include <cstdio>
#include <set>

namespace reliability {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The caller makes sure four bytes exist at the offset. The cast to an unsigned byte matters where
// char is signed: 0xFF would otherwise widen to all ones and swamp the higher bytes.
std::uint32_t le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

std::uint32_t be32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    }
    return v;
}

void waveFields(const std::string& b, std::vector<Field>& out) {
    out.push_back({"RIFF size", 4, 4, false});
    // Chunks from offset 12: id, little-endian size, data, pad to even.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = le32(b, at + 4);
        out.push_back({"'" + id + "' chunk length", at + 4, 4, false});
        // The 24 bytes are the 8-byte chunk header and 16 bytes of format data, which start with a
        // 2-byte format tag, so channels sit at 8 + 2 = 10.
        if (id == "fmt " && at + 24 <= b.size()) {
            out.push_back({"channels", at + 10, 2, false});
            out.push_back({"sample rate", at + 12, 4, false});
            out.push_back({"block align", at + 20, 2, false});
            out.push_back({"bits per sample", at + 22, 2, false});
        }
        // An odd size adds one pad byte: a chunk of 5 bytes advances 8 + 5 + 1 = 14. An empty
        // chunk still advances 8.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
}

void oggFields(const std::string& b, std::vector<Field>& out) {
    // The first two pages: segment count, and the identification header's
    // channels and rate in the first page's packet.
    std::size_t at = 0;
    // A page has 27 fixed bytes, the last being the segment count, then one lacing byte per
    // segment, then a body as long as the lacing values' sum. With one segment of 30, the packet
    // starts at 28 and the next page at 58.
    for (int page = 0; page < 2 && at + 27 <= b.size() && b.compare(at, 4, "OggS") == 0; ++page) {
        const std::size_t segments = static_cast<std::uint8_t>(b[at + 26]);
        out.push_back({"page " + std::to_string(page) + " segment count", at + 26, 1, false});
        if (at + 27 + segments <= b.size() && segments > 0) {
            out.push_back(
                {"page " + std::to_string(page) + " first lacing value", at + 27, 1, false});
        }
        const std::size_t packet = at + 27 + segments;
        // The packet opens with a type byte, "vorbis" and a 4-byte version, 11 bytes in all, so
        // the channels byte is at 11 and the rate fills 12 to 15.
        if (page == 0 && packet + 16 <= b.size()) {
            out.push_back({"vorbis channels", packet + 11, 1, false});
            out.push_back({"vorbis sample rate", packet + 12, 4, false});
        }
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments && at + 27 + i < b.size(); ++i) {
            body += static_cast<std::uint8_t>(b[at + 27 + i]);
        }
        at = packet + body;
    }
}

void midiFields(const std::string& b, std::vector<Field>& out) {
    // 22 bytes hold the usual 14-byte header chunk and the first track's 8-byte chunk header. With
    // the usual header length of 6 the track starts at 14 and its length field is at 18.
    if (b.size() >= 22 && b.compare(0, 4, "MThd") == 0) {
        out.push_back({"header length", 4, 4, true});
        out.push_back({"track count", 10, 2, true});
        out.push_back({"division", 12, 2, true});
        const std::size_t track = 8 + be32(b, 4);
        if (track + 8 <= b.size()) {
            out.push_back({"first track length", track + 4, 4, true});
        }
    }
}

void pngFields(std::vector<Field>& out) {
    out.push_back({"IHDR length", 8, 4, true});
    out.push_back({"width", 16, 4, true});
    out.push_back({"height", 20, 4, true});
    // 33 is where the chunk after IHDR begins: 8 signature bytes, then 4 length, 4 type, 13 data
    // and 4 checksum bytes.
    out.push_back({"IDAT length", 33, 4, true});
}

// Records: a 4-byte count of UTF-16 units, then the units.
void recordFields(const std::string& b, std::vector<Field>& out) {
    std::vector<std::size_t> counts;
    // A count of 3 at offset 0 puts the next count at 4 + 6 = 10. A count that overruns the file
    // moves the offset past the end and stops the walk.
    for (std::size_t at = 0; at + 4 <= b.size() && counts.size() < 4096;) {
        counts.push_back(at);
        at += 4 + 2 * static_cast<std::size_t>(le32(b, at));
    }
    // First, middle and last record stand for the rest. The set merges equal offsets, so a file
    // with one record yields one field, not three.
    std::set<std::size_t> chosen;
    if (!counts.empty()) {
        chosen = {counts.front(), counts[counts.size() / 2], counts.back()};
    }
    for (std::size_t at : chosen) {
        out.push_back({"record count at " + std::to_string(at), at, 4, false});
    }
}

void setField(std::string& b, const Field& f, std::uint32_t value) {
    for (int i = 0; i < f.width; ++i) {
        // Byte i of a 4-byte field takes shift 24, 16, 8, 0 when big-endian and 0, 8, 16, 24
        // otherwise.
        const int shift = 8 * (f.bigEndian ? f.width - 1 - i : i);
        b[f.offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> shift);
    }
}

std::string hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
}

} // namespace

std::vector<Field> fieldsOf(const std::string& path, const std::string& bytes) {
    std::vector<Field> out;
    if (endsWith(path, ".ltx") || endsWith(path, ".lsf")) {
        out = {{"width", 5, 4, false}, {"height", 9, 4, false}, {"inflated size", 13, 4, false}};
    } else if (endsWith(path, ".wav")) {
        waveFields(bytes, out);
    } else if (endsWith(path, ".ogg")) {
        oggFields(bytes, out);
    } else if (endsWith(path, ".mid")) {
        midiFields(bytes, out);
    } else if (endsWith(path, ".png")) {
        pngFields(out);
    } else if (endsWith(path, ".dat") || endsWith(path, ".env")) {
        recordFields(bytes, out);
    }
    // Map files and stage lists: their counts and sizes go here once the
    // stages exist.
    std::vector<Field> inside;
    // A 30-byte PNG keeps its IHDR length, width and height, which end at 24, but loses the IDAT
    // length, which needs 37.
    for (const Field& f : out) {
        if (f.offset + static_cast<std::size_t>(f.width) <= bytes.size()) {
            inside.push_back(f);
        }
    }
    return inside;
}

std::vector<Variant> variantsOf(const std::string& path, const std::string& bytes, int flips,
                                std::mt19937& random) {
    std::vector<Variant> out;
    const std::size_t n = bytes.size();
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{1}, std::size_t{17}, n / 2, n == 0 ? 0 : n - 1}) {
        // Lengths that would not shorten the file are skipped, so an empty file gets none. Small
        // files can repeat a length: two bytes give 0, 1, 1, 1.
        if (length < n) {
            out.push_back({"truncated at " + std::to_string(length), bytes.substr(0, length)});
        }
    }
    for (int i = 0; i < flips && n > 0; ++i) {
        const std::size_t at = random() % n;
        // The mask runs from 1 to 255 and is never 0, so the chosen byte really changes.
        const auto mask = static_cast<std::uint8_t>(1 + random() % 255);
        std::string flipped = bytes;
        flipped[at] = static_cast<char>(static_cast<std::uint8_t>(flipped[at]) ^ mask);
        out.push_back({"byte " + std::to_string(at) + " ^ " + hex(mask), std::move(flipped)});
    }
    for (const Field& f : fieldsOf(path, bytes)) {
        // Shifting a 32-bit value by 32 is undefined, so width 4 has its own constant. Width 2
        // gives 0xFFFF, and halving it gives 0x7FFF, the largest positive signed value.
        const std::uint32_t all = f.width == 4 ? 0xFFFFFFFFu : (1u << (8 * f.width)) - 1;
        for (const std::uint32_t value : {0u, all, all >> 1}) {
            std::string changed = bytes;
            setField(changed, f, value);
            out.push_back({f.name + " = " + hex(value), std::move(changed)});
        }
    }
    return out;
}

} // namespace reliability
