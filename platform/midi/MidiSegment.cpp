#include "platform/midi/MidiSegment.h"

#include "platform/audio/AudioDevice.h"
#include "platform/fs/FileSystem.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace platform::midi {

namespace {

std::atomic<std::uint64_t> nextId{1};

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

int be16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

} // namespace

MidiSegment::MidiSegment(std::vector<std::uint8_t> bytes, int format, int tracks, int division)
    : bytes_(std::move(bytes)), format_(format), tracks_(tracks), division_(division),
      id_(nextId.fetch_add(1)) {}

std::unique_ptr<MidiSegment> MidiSegment::parse(std::vector<std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    if (size < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) {
        return nullptr;
    }
    const std::uint32_t headerLength = be32(bytes.data() + 4);
    const int format = be16(bytes.data() + 8);
    const int tracks = be16(bytes.data() + 10);
    const int division = be16(bytes.data() + 12);
    if (headerLength < 6 || headerLength > size - 8 || format > 1 || tracks < 1 || division == 0) {
        return nullptr;
    }
    std::size_t at = 8 + headerLength;
    int found = 0;
    while (found < tracks) {
        if (size - at < 8) {
            return nullptr;
        }
        const std::uint32_t length = be32(bytes.data() + at + 4);
        if (length > size - at - 8) {
            return nullptr;
        }
        if (std::memcmp(bytes.data() + at, "MTrk", 4) == 0) {
            ++found;
        }
        at += 8 + length;
    }
    return std::make_unique<MidiSegment>(std::move(bytes), format, tracks, division);
}

std::unique_ptr<MidiSegment> MidiLoader::loadSegment(const std::u16string& path) const {
    const platform::fs::Attributes attributes = platform::fs::attributes(path);
    if (!attributes.exists || attributes.isDirectory || attributes.size > kMaxFileBytes) {
        return nullptr;
    }
    std::FILE* file = platform::fs::open(path, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(attributes.size));
    const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(got);
    return MidiSegment::parse(std::move(bytes));
}

bool MidiLoader::markStandardMidi(MidiSegment&) const {
    return !failMarking;
}

std::unique_ptr<MidiLoader> MidiLoader::create(const audio::AudioDevice& device) {
    if (device.faults().midiLoader) {
        return nullptr;
    }
    return std::make_unique<MidiLoader>();
}

} // namespace platform::midi
