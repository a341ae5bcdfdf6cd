/*
 * Loads a wave file whole into one sound buffer plus duplicates and plays it from there. Reading
 * creates the buffers, then fills the first one, whose sample memory the duplicates share. Playing
 * picks a buffer, restores and refills it from the kept file object when its memory was lost,
 * applies the stored volume and pan, and starts it. In silent mode playing, stopping and resetting
 * report success without touching a buffer.
 */
#include "sound/SoundWave.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/random/Random.h"
#include "platform/text/TextCodec.h"
#include "platform/time/Clock.h"
#include "sound/LDirectAudio.h"
#include "sound/SoundBoxes.h"
#include "sound/VolumeLaw.h"
#include "sound/WaveFile.h"

#include <algorithm>
#include <cstring>

namespace llib::sound {

namespace audio = platform::audio;

namespace {

// A lost buffer is retried every 10 ms; after two seconds the restore counts
// as failed instead of waiting for ever.
constexpr int kMaxRestoreTries = 200;

const char16_t* codeText(audio::HResult code) {
    switch (code) {
    case audio::kErrBufferLost:
        return u"DSERR_BUFFERLOST(バッファメモリが失われました。)";
    case audio::kErrInvalidCall:
        return u"DSERR_INVALIDCALL("
               u"このオブジェクトの現在の状態では、この関数は有効ではありません。)";
    case audio::kErrInvalidParam:
        return u"DSERR_INVALIDPARAM(無効なパラメータが関数に渡されました。)";
    case audio::kErrPrioLevelNeeded:
        return u"DSERR_PRIOLEVELNEEDED(関数を成功させるために必要な優先レベルを持っていません。)";
    default:
        return u"";
    }
}

} // namespace

// The order must match the fields of Captions; swapped entries would still compile, since each is
// a plain text pointer.
const SoundWave::Captions SoundWave::kWaveCaptions{
    u"SoundWave::play()", u"SoundWave::stop()", u"SoundWave::reset()", u"SoundWave.fillupBuffer()"};

SoundWave::SoundWave() = default;

SoundWave::~SoundWave() {
    SoundWave::release();
}

bool SoundWave::read(LDirectAudio* device, const char16_t* name, std::uint32_t wanted) {
    if (readsSilently(device)) {
        SoundWave::release();
        return true; // loaded, as a silent sound
    }
    if (name == nullptr || *name == u'\0') {
        errorBox(u"SoundWave.read()", u"ファイル名が指定されていません。");
        return false;
    }
    file.reset();
    file = std::make_unique<WaveFile>();
    file->open(name);
    const std::uint32_t size = file->getSize();
    if (size == 0) {
        errorBox(u"SoundWave.read()", u"WaveFileを読み込めませんでした。");
        file.reset();
        return false;
    }
    audio::BufferDesc desc;
    // As in DirectSound, setVolume and setPan need their control flags at creation, and global
    // focus keeps the sound audible when the window is in the background.
    desc.flags = audio::kCapsCtrlFrequency | audio::kCapsCtrlPan | audio::kCapsCtrlVolume |
                 audio::kCapsGlobalFocus;
    desc.bufferBytes = size;
    desc.format = file->format;
    if (!createBuffers(device, desc, wanted)) {
        errorBox(u"SoundWave.read()", u"CreateSoundWaveBuffer()に失敗しました。");
        file.reset();
        return false;
    }
    // Must be set before the fill, which locks this many bytes.
    bufferBytes = size;
    fillupBuffer(buffers[0].get(), false);
    return true;
}

bool SoundWave::read(LDirectAudio* device, const char* name, std::uint32_t wanted) {
    if (name == nullptr) {
        return read(device, static_cast<const char16_t*>(nullptr), wanted);
    }
    const std::u16string wide = platform::utf8ToUtf16(name);
    return read(device, wide.c_str(), wanted);
}

// Builds the new set in a local vector and moves it in at the end, so a failure half way frees the
// new buffers and leaves the members as they were. wanted 3 gives one created buffer and two
// duplicates; wanted 0 is raised to 1.
bool SoundWave::createBuffers(LDirectAudio* device, const audio::BufferDesc& desc,
                              std::uint32_t wanted) {
    // Without a device (its creation failed) nothing can be loaded.
    if (device == nullptr || !device->sound) {
        return false;
    }
    const std::uint32_t n = std::max<std::uint32_t>(wanted, 1);
    std::vector<std::unique_ptr<audio::SoundBuffer>> made(n);
    if (audio::failed(device->sound->createSoundBuffer(desc, made[0]))) {
        return false;
    }
    for (std::uint32_t i = 1; i < n; ++i) {
        if (audio::failed(device->sound->duplicateSoundBuffer(*made[0], made[i]))) {
            return false;
        }
    }
    // The move destroys the previous buffers. count must equal the size of the vector, because
    // chooseFreeBuffer uses it as the modulus for an index.
    buffers = std::move(made);
    count = n;
    return true;
}

bool SoundWave::isPlaying() {
    if (silent) {
        return false;
    }
    if (buffers.empty()) {
        errorBox(u"SoundWave::isPlaying()", u"バッファーにデータがありません。");
        return false;
    }
    for (const auto& buffer : buffers) {
        std::uint32_t status = 0;
        if (buffer && !audio::failed(buffer->getStatus(status)) &&
            (status & audio::kStatusPlaying) != 0) {
            return true;
        }
    }
    return false;
}

// The clamped value is kept even without buffers, and playFree applies it to the buffer it starts,
// so a volume set before loading still takes effect.
void SoundWave::setVolume(std::int32_t value) {
    volume = clampVolume(value);
    const std::int32_t attenuation = toAttenuation(volume);
    for (const auto& buffer : buffers) {
        if (buffer) {
            (void)buffer->setVolume(attenuation);
        }
    }
}

void SoundWave::setPan(std::int32_t value) {
    // The member holds the scaled value: 25 is stored as 2500, and playFree passes it on
    // unchanged.
    pan = value * 100;
    for (const auto& buffer : buffers) {
        if (buffer) {
            (void)buffer->setPan(pan);
        }
    }
}

bool SoundWave::play(bool value) {
    // At volume 0 nothing is started and the loop flag keeps its old value, yet the answer is
    // true.
    if (volume == 0) {
        return true;
    }
    // Set before the playing test, so a refused call still changes the flag that pause uses to
    // resume.
    setLoop(value);
    if (isPlaying()) {
        return false;
    }
    return playFree(value, kWaveCaptions, true, false);
}

// play has already stored the loop flag and passes setLoopLate as false; with true, a failed
// restore or refill leaves the old flag in place.
bool SoundWave::playFree(bool value, const Captions& captions, bool appendCode, bool setLoopLate) {
    if (silent) {
        setLoop(value);
        return true;
    }
    if (buffers.empty()) {
        errorBox(captions.play, u"バッファーにデータがありません。");
        return false;
    }
    audio::SoundBuffer* buffer = chooseFreeBuffer();
    if (buffer == nullptr) {
        errorBox(captions.play, u"フリーなバッファーがありません。");
        return false;
    }
    bool restored = false;
    if (!restoreBuffer(buffer, &restored)) {
        errorBox(captions.play, u"restoreBuffer()に失敗しました。");
        return false;
    }
    // A restored buffer has its memory back but not its samples. refill is virtual, which lets a
    // derived class supply its own data.
    if (restored && !refill(buffer)) {
        errorBox(captions.play, u"fillupBuffer()に失敗しました。");
        return false;
    }
    if (setLoopLate) {
        setLoop(value);
    }
    (void)buffer->setVolume(toAttenuation(volume));
    (void)buffer->setPan(pan);
    // Playback starts at the buffer's current position. Nothing here rewinds it, so a sound
    // stopped midway continues from there unless reset is called first.
    const audio::HResult result = buffer->play(value ? audio::kPlayLooping : 0);
    if (audio::failed(result)) {
        LString text(u"Play()に失敗しました。");
        if (appendCode) {
            text.append(u"：");
            text.append(codeText(result));
        }
        errorBox(captions.play, text);
        return false;
    }
    return true;
}

// Works as a toggle: a playing sound is stopped, otherwise play runs with the stored loop flag.
// play is virtual, so a derived class resumes through its own version.
bool SoundWave::pause() {
    if (isPlaying()) {
        for (const auto& buffer : buffers) {
            if (buffer && audio::failed(buffer->stop())) {
                return false;
            }
        }
        return true;
    }
    play(loop);
    return true;
}

bool SoundWave::stop() {
    return stopAll(kWaveCaptions.stop);
}

bool SoundWave::stopAll(const char16_t* caption) {
    if (silent) {
        return true;
    }
    if (buffers.empty()) {
        errorBox(caption, u"バッファーにデータがありません。");
        return false;
    }
    for (const auto& buffer : buffers) {
        if (buffer) {
            (void)buffer->stop();
        }
    }
    return true;
}

bool SoundWave::reset() {
    return resetAll(kWaveCaptions.reset);
}

bool SoundWave::resetAll(const char16_t* caption) {
    if (silent) {
        return true;
    }
    if (buffers.empty()) {
        errorBox(caption, u"バッファーにデータがありません。");
        return false;
    }
    for (const auto& buffer : buffers) {
        if (buffer) {
            (void)buffer->setCurrentPosition(0);
        }
    }
    return true;
}

// A second call finds nothing left to free. Volume, pan and the loop flag survive for the next
// read.
void SoundWave::release() {
    for (auto& buffer : buffers) {
        if (buffer) {
            (void)buffer->stop();
            buffer.reset();
        }
    }
    buffers.clear();
    count = 0;
    file.reset();
}

audio::SoundBuffer* SoundWave::getBuffer() const {
    return buffers.empty() ? nullptr : buffers[0].get();
}

audio::SoundBuffer* SoundWave::chooseFreeBuffer() {
    if (buffers.empty()) {
        return nullptr;
    }
    for (const auto& buffer : buffers) {
        std::uint32_t status = 0;
        if (buffer && !audio::failed(buffer->getStatus(status)) &&
            (status & audio::kStatusPlaying) == 0) {
            return buffer.get();
        }
    }
    // count is at least 1 here, as it matches the non-empty vector. A random 7 with count 3 gives
    // index 1.
    const auto index = static_cast<std::uint32_t>(platform::crtRand()) % count;
    return buffers[index].get();
}

// A true result means the buffer is usable; restored tells the caller in addition that the samples
// are gone and a refill is due.
bool SoundWave::restoreBuffer(audio::SoundBuffer* buffer, bool* restored) {
    if (buffer == nullptr) {
        errorBox(u"SoundWave::restoreBuffer()", u"NULL指定しないでよ(///)！！");
        return false;
    }
    if (restored != nullptr) {
        *restored = false;
    }
    std::uint32_t status = 0;
    if (audio::failed(buffer->getStatus(status))) {
        errorBox(u"SoundWave::restoreBuffer()", u"GetStatus()に失敗しました。");
        return false;
    }
    if ((status & audio::kStatusBufferLost) != 0) {
        int tries = 0;
        while (buffer->restore() == audio::kErrBufferLost) {
            // The 200th lost answer gives up before sleeping, so the caller is blocked for at most
            // 199 waits of 10 ms.
            if (++tries >= kMaxRestoreTries) {
                return false;
            }
            platform::clock().sleep(10);
        }
        if (restored != nullptr) {
            *restored = true;
        }
    }
    return true;
}

bool SoundWave::fillupBuffer(audio::SoundBuffer* buffer, bool repeat) {
    if (!file) {
        return false;
    }
    return fillFrom(*file, buffer, repeat, kWaveCaptions.fill);
}

bool SoundWave::fillFrom(SoundFile& decoder, audio::SoundBuffer* buffer, bool repeat,
                         const char16_t* caption) {
    if (buffer == nullptr) {
        alertBox(u"バッファーないよ？");
        return false;
    }
    // A lost buffer cannot be locked. The restored flag is not asked for, since the whole content
    // is rewritten below anyway.
    if (!restoreBuffer(buffer)) {
        errorBox(caption, u"restoreBuffer()に失敗しました。");
        return false;
    }
    void* block = nullptr;
    std::uint32_t blockBytes = 0;
    if (audio::failed(buffer->lock(0, bufferBytes, &block, &blockBytes, nullptr, nullptr, 0))) {
        errorBox(caption, u"バッファのロック失敗しました。");
        return false;
    }
    auto* bytes = static_cast<std::uint8_t*>(block);
    decoder.rewind();
    std::uint32_t got = 0;
    bool ok = decoder.readWaveToBuffer(bytes, blockBytes, &got);
    // The clamp keeps blockBytes - got from wrapping below zero in the reads and the memset.
    got = std::min(got, blockBytes);
    // Repeat by rewinding as often as needed; a pass that yields nothing
    // ends it, so an empty or failing decoder cannot spin.
    while (ok && repeat && got > 0 && got < blockBytes) {
        std::uint32_t more = 0;
        decoder.rewind();
        // With a block of 1000 bytes and 400 bytes of sound, the passes deliver 400, 400 and 200.
        ok = decoder.readWaveToBuffer(bytes + got, blockBytes - got, &more);
        if (more == 0) {
            break;
        }
        got += std::min(more, blockBytes - got);
    }
    // Whatever was not delivered is silence, also after a failed read.
    const std::uint8_t silence = buffer->format().bitsPerSample == 8 ? 0x80 : 0x00;
    // 8-bit samples are unsigned with their middle at 0x80, 16-bit ones are signed around 0; zeros
    // in an 8-bit buffer would be a full swing, not silence.
    std::memset(bytes + got, silence, blockBytes - got);
    (void)buffer->unlock(block, blockBytes, nullptr, 0);
    // Reported after the unlock, so a failed read does not leave the buffer locked.
    if (!ok) {
        errorBox(caption, u"readWaveToBuffer()失敗しました。");
        return false;
    }
    return true;
}

} // namespace llib::sound
