/*
 * Loads a MIDI file as a segment, downloads it to the device's synthesiser and plays it there.
 * read sets the device, the segment and the download flag that the playing methods depend on. play
 * starts at tick 0, while pause saves the current tick and, called again, resumes from it. release
 * stops the music and unloads the segment from the synthesiser.
 */
#include "sound/SoundMIDI.h"

#include "foundation/excp/Exception.h"
#include "platform/midi/MidiSegment.h"
#include "platform/midi/MidiSynth.h"
#include "platform/text/TextCodec.h"
#include "sound/LDirectAudio.h"
#include "sound/VolumeLaw.h"

namespace llib::sound {

SoundMIDI::SoundMIDI() = default;

SoundMIDI::~SoundMIDI() {
    SoundMIDI::release();
}

// Asked anew on each call, so once the device has been released this answers null instead of a
// stale pointer.
platform::midi::MidiSynth* SoundMIDI::synth() const {
    return device != nullptr ? device->performance.get() : nullptr;
}

bool SoundMIDI::read(LDirectAudio* target, const char16_t* path, std::uint32_t) {
    // Must come before `device` changes, because it unloads the old segment from the synthesiser
    // that holds it.
    release();
    device = target;
    if (readsSilently(device)) {
        return true; // loaded, as a silent sound
    }
    // Without any device nothing loads; play then reports that nothing was
    // downloaded.
    if (device == nullptr || !device->loader || !device->performance) {
        return false;
    }
    const LString name(path != nullptr ? path : u"");
    segment = device->loader->loadSegment(name);
    if (!segment) {
        throw excp::FileNotFoundException::forPath(name);
    }
    // Lower case lets "A.MID" match as well as "a.mid".
    const LString lower = name.toLowerCase();
    if (lower.indexOf(u"mid") >= 0 || lower.indexOf(u"rmi") >= 0) {
        if (!device->loader->markStandardMidi(*segment)) {
            throw excp::Exception(u"セグメントにパラメータを設定できませんでした。");
        }
    }
    downloaded = device->performance->download(*segment);
    return true;
}

bool SoundMIDI::read(LDirectAudio* target, const char* path, std::uint32_t) {
    const std::u16string wide = platform::utf8ToUtf16(path != nullptr ? path : "");
    return read(target, wide.c_str(), 1);
}

bool SoundMIDI::isPlaying() {
    platform::midi::MidiSynth* s = synth();
    return segment && s != nullptr && s->isPlaying(*segment);
}

void SoundMIDI::setVolume(std::int32_t value) {
    volume = clampVolume(value);
    if (platform::midi::MidiSynth* s = synth()) {
        s->setMasterVolume(toAttenuation(volume));
    }
}

bool SoundMIDI::play(bool value) {
    // Tested before the download check, so a muted sound answers success even when nothing was
    // loaded, and its loop flag stays as it was.
    if (volume == 0) {
        return true;
    }
    if (silent) {
        setLoop(value);
        return true;
    }
    if (!downloaded) {
        throw excp::Exception(u"MIDIがダウンロードできていません。");
    }
    setLoop(value);
    playFrom(0);
    return true;
}

void SoundMIDI::playFrom(std::int32_t start) {
    if (!downloaded) {
        throw excp::Exception(u"MIDIがダウンロードできていません。");
    }
    startPoint = start;
    if (synth()->play(*segment, startPoint, loop)) {
        segmentState = segment->id();
    } else {
        segmentState.reset();
    }
}

bool SoundMIDI::stop() {
    // stopAll ends all MIDI music, so the check keeps an idle sound, such as one being released,
    // from cutting off another one.
    if (isPlaying()) {
        synth()->stopAll();
    }
    return true;
}

bool SoundMIDI::pause() {
    if (!downloaded) {
        return true;
    }
    if (isPlaying()) {
        if (segmentState) {
            // The position has to be taken while the segment still plays. Paused at tick 960, the
            // next call plays from 960 and then sets the saved tick back to 0.
            savedSeek = synth()->currentTick();
            stop();
        }
        return true;
    }
    playFrom(savedSeek);
    savedSeek = 0;
    return true;
}

bool SoundMIDI::rewind() {
    if (segment) {
        startPoint = 0;
    }
    return true;
}

void SoundMIDI::release() {
    stop();
    if (platform::midi::MidiSynth* s = synth()) {
        if (downloaded && segment) {
            s->unload(*segment);
        }
    }
    downloaded = false;
    segment.reset();
    segmentAudioPath = nullptr;
    segmentState.reset();
}

} // namespace llib::sound
