/*
 * Creates the voices behind sound buffers and sums them into 16-bit stereo. createBuffer and
 * duplicateBuffer register a voice that the list here shares with the returned handle, and detach
 * takes it off again when that handle is destroyed. render cuts a request into slices; each slice
 * collects voices, then sources, in a 32-bit accumulator, sets the events that came due, and
 * clamps the sums into the output. Separate mutexes cover rendering, voices and sources, so
 * changing a source never waits for the voice lock.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/MixerVoice.h"
#include "platform/audio/SoundBuffer.h"

#include <algorithm>

namespace platform::audio {

namespace {

bool validFormat(const WaveFormat& f) {
    if (f.formatTag != kFormatPcm || f.channels < 1 || f.channels > 2) {
        return false;
    }
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) {
        return false;
    }
    // For 16-bit stereo this requires 2 * 16 / 8 = 4 bytes per frame.
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) {
        return false;
    }
    return f.samplesPerSec >= kMinFrequency && f.samplesPerSec <= kMaxFrequency;
}

// Source frames per output frame in 32.32 fixed point. 22050 Hz gives 0x80000000, half a frame;
// 44100 Hz gives exactly 1 << 32, which the mixing loop takes as its case without interpolation.
std::uint64_t stepFor(std::uint32_t rate) {
    return (static_cast<std::uint64_t>(rate) << 32) / kOutputRate;
}

} // namespace

Mixer::Mixer() {
    // Room for a full slice up front, so that renderSlice does not have to allocate the
    // accumulator on the audio thread.
    accum_.reserve(kRenderSliceFrames * kOutputChannels);
}

Mixer::~Mixer() = default;

HResult Mixer::createBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>& out) {
    out.reset();
    if ((desc.flags & kCapsPrimaryBuffer) != 0 || !validFormat(desc.format) ||
        desc.bufferBytes < kMinBufferBytes || desc.bufferBytes > kMaxBufferBytes) {
        return kErrInvalidParam;
    }
    if (faults_.createBuffer) {
        return kErrOutOfMemory;
    }
    auto voice = std::make_shared<detail::Voice>();
    voice->format = desc.format;
    voice->format.extraSize = 0;
    voice->flags = desc.flags;
    voice->bytes = desc.bufferBytes;
    // Rounds down: trailing bytes that do not fill a frame are not played, so 10 bytes at a block
    // align of 4 give 2 frames.
    voice->frames = desc.bufferBytes / desc.format.blockAlign;
    voice->step = stepFor(desc.format.samplesPerSec);
    try {
        voice->memory =
            std::make_shared<std::vector<std::uint8_t>>(desc.bufferBytes, voice->silenceByte());
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    {
        // The sample memory is allocated and filled before this point, so a render waits only for
        // the list to grow.
        std::lock_guard lock(mutex_);
        voices_.push_back(voice);
    }
    out.reset(new SoundBuffer(*this, std::move(voice)));
    return kOk;
}

HResult Mixer::duplicateBuffer(const SoundBuffer& original, std::unique_ptr<SoundBuffer>& out) {
    out.reset();
    if (faults_.duplicateBuffer) {
        return kErrOutOfMemory;
    }
    auto voice = std::make_shared<detail::Voice>();
    {
        std::lock_guard lock(mutex_);
        // Copying the pointer shares the samples. Fields not copied keep their defaults, so the
        // duplicate has no notifications, lock or loss of its own yet.
        const detail::Voice& from = *original.voice_;
        voice->memory = from.memory;
        voice->format = from.format;
        voice->flags = from.flags;
        voice->bytes = from.bytes;
        voice->frames = from.frames;
        voice->step = from.step;
        voice->volume = from.volume;
        voice->pan = from.pan;
        voice->gainLeft = from.gainLeft;
        voice->gainRight = from.gainRight;
        voices_.push_back(voice);
    }
    out.reset(new SoundBuffer(*this, std::move(voice)));
    return kOk;
}

void Mixer::detach(const detail::Voice* voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const auto& v) {
        if (v.get() != voice) {
            return false;
        }
        // Written under the mutex that renderSlice holds when it tests the flag, so once detach
        // returns, a snapshot that still lists the voice skips it.
        v->attached = false;
        return true;
    });
}

std::size_t Mixer::bufferCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

std::size_t Mixer::sampleBytes() const {
    std::lock_guard lock(mutex_);
    std::vector<const std::vector<std::uint8_t>*> seen;
    std::size_t total = 0;
    for (const auto& voice : voices_) {
        const std::vector<std::uint8_t>* memory = voice->memory.get();
        if (memory != nullptr && std::find(seen.begin(), seen.end(), memory) == seen.end()) {
            seen.push_back(memory);
            total += memory->capacity();
        }
        total += voice->staging.capacity();
    }
    return total;
}

void Mixer::addSource(MixerSource* source) {
    std::lock_guard lock(sourcesMutex_);
    sources_.push_back(source);
}

void Mixer::removeSource(MixerSource* source) {
    // renderSlice holds this mutex across mixInto, which is what makes the call wait. The mutex is
    // not recursive, so a source must not add or remove sources from inside mixInto.
    std::lock_guard lock(sourcesMutex_);
    std::erase(sources_, source);
}

void Mixer::render(std::int16_t* out, std::size_t frames) {
    // The accumulator, snapshot and signal list are scratch shared by all renders, so two renders
    // must not overlap.
    std::lock_guard renderLock(renderMutex_);
    for (std::size_t done = 0; done < frames;) {
        // 2500 frames are rendered as 1024, 1024 and 452.
        const std::size_t n = std::min(kRenderSliceFrames, frames - done);
        renderSlice(out + done * kOutputChannels, n);
        done += n;
    }
}

void Mixer::renderSlice(std::int16_t* out, std::size_t frames) {
    accum_.assign(frames * kOutputChannels, 0);
    signals_.clear();
    // The voice lock is taken for one voice at a time: a call on a buffer
    // waits for at most one voice's share of a slice, never a whole render.
    {
        std::lock_guard lock(mutex_);
        // The copied shared pointers keep each voice alive if its buffer is destroyed while the
        // slice is being mixed.
        snapshot_.assign(voices_.begin(), voices_.end());
    }
    for (const auto& voice : snapshot_) {
        std::lock_guard lock(mutex_);
        if (voice->attached) {
            detail::mixVoice(*voice, accum_.data(), frames, signals_);
        }
    }
    snapshot_.clear();
    {
        std::lock_guard lock(sourcesMutex_);
        for (MixerSource* source : sources_) {
            source->mixInto(accum_.data(), frames);
        }
    }
    // Set with no voice or source lock held, so a woken thread can call its buffer at once.
    for (const auto& event : signals_) {
        event->set();
    }
    signals_.clear();
    for (std::size_t i = 0; i < accum_.size(); ++i) {
        // Clipping waits until everything is summed: 30000 + 30000 becomes 32767, while 30000 +
        // 30000 - 40000 stays 20000.
        out[i] = static_cast<std::int16_t>(std::clamp(accum_[i], -32768, 32767));
    }
}

std::vector<std::int16_t> Mixer::render(std::size_t frames) {
    std::vector<std::int16_t> out(frames * kOutputChannels);
    render(out.data(), frames);
    return out;
}

} // namespace platform::audio
