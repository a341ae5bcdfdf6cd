/*
 * Loads a MIDI file from disk into a MidiSegment, a shared read-only song with an id of its own.
 * MidiLoader reads the bytes and parse does the checking, so each kind of failure ends as a null
 * pointer.
 */
#include "platform/midi/MidiSegment.h"

#include "platform/audio/AudioDevice.h"
#include "platform/fs/FileSystem.h"

#include <atomic>
#include <cstdio>

namespace platform::midi {

namespace {

// Starts at 1, so 0 is never a segment's id and can stand for no segment.
std::atomic<std::uint64_t> nextId{1};

} // namespace

MidiSegment::MidiSegment(std::shared_ptr<const MidiSong> song)
    : song_(std::move(song)), id_(nextId.fetch_add(1)) {}

std::unique_ptr<MidiSegment> MidiSegment::parse(const std::vector<std::uint8_t>& bytes) {
    std::shared_ptr<const MidiSong> song = readMidiFile(bytes);
    if (!song) {
        return nullptr;
    }
    return std::make_unique<MidiSegment>(std::move(song));
}

std::unique_ptr<MidiSegment> MidiLoader::loadSegment(const std::u16string& path) const {
    const platform::fs::Attributes attributes = platform::fs::attributes(path);
    // Checked before the buffer is allocated, as the buffer takes its size from here.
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
    // After a short read only the bytes that arrived are parsed.
    bytes.resize(got);
    return MidiSegment::parse(bytes);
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
