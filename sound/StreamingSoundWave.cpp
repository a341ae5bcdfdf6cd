/*
 * Streams a wave file through a looping buffer used as a ring of 16 parts. The end of each part
 * carries a notification that sets an event; the worker thread, started by the constructor, waits
 * for it and rewrites the part at nextWriteOffset with the next stretch of the file. Playing
 * resets the counters, fills the whole ring and starts it. streamMutex guards the file, the buffer
 * and the counters, and nested calls lock it again. Releasing ends the worker, which nothing but
 * the constructor starts.
 */
#include "sound/StreamingSoundWave.h"

#include "foundation/util/LMessageBox.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/text/TextCodec.h"
#include "platform/thread/AutoResetEvent.h"
#include "sound/LDirectAudio.h"
#include "sound/SoundBoxes.h"
#include "sound/WaveFile.h"

#include <cstring>

namespace llib::sound {

namespace audio = platform::audio;

namespace {

// partBytesFor divides by the same 16 as a literal, so the ring lasts about three seconds only
// while both agree.
constexpr int kParts = 16;

} // namespace

std::uint32_t StreamingSoundWave::partBytesFor(std::uint32_t samplesPerSec,
                                               std::uint16_t blockAlign) {
    // 44100 samples of 4 bytes give 529200 / 16 = 33075, cut to 33072 so that no part splits a
    // frame. The ring is then 16 * 33072 = 529152 bytes.
    const std::uint32_t part = samplesPerSec * blockAlign * 3 / 16;
    return blockAlign == 0 ? part : part - part % blockAlign;
}

StreamingSoundWave::StreamingSoundWave() : event(std::make_shared<platform::AutoResetEvent>()) {
    // The worker may show boxes; the box service is made here, on the
    // creating thread, before the worker could need it.
    (void)util::LMessageBox::getOwner();
    worker = std::thread([this] { notificationThread(); });
}

StreamingSoundWave::~StreamingSoundWave() {
    StreamingSoundWave::release();
}

void StreamingSoundWave::notificationThread() {
    for (;;) {
        event->wait();
        // Tested right after the wake-up, because release uses the same event to end the wait.
        if (quit.load()) {
            break;
        }
        {
            DeferredBoxes boxes;
            std::lock_guard lock(streamMutex);
            handleWaveStreamNotification(isLoop());
        }
        handled.fetch_add(1);
    }
}

bool StreamingSoundWave::read(LDirectAudio* device, const char16_t* name, std::uint32_t) {
    DeferredBoxes boxes;
    std::lock_guard lock(streamMutex);
    if (readsSilently(device)) {
        SoundWave::release();
        dataBytes = 0;
        return true; // loaded, as a silent sound
    }
    file.reset();
    file = std::make_unique<WaveFile>();
    const bool opened = file->open(name);
    dataBytes = file->getSize();
    if (!opened || dataBytes == 0) {
        errorBox(u"StreamingSoundWave::read()", u"WaveFileの読み込みに失敗しました。");
        file->close();
        file.reset();
        return false;
    }
    const audio::WaveFormat format = file->format;
    partBytes = partBytesFor(format.samplesPerSec, format.blockAlign);
    const std::uint32_t size = kParts * partBytes;
    audio::BufferDesc desc;
    // As in DirectSound, the notification positions need their own control flag, and the position
    // flag makes the play cursor more exact, on which the progress count relies.
    desc.flags = audio::kCapsCtrlFrequency | audio::kCapsCtrlPan | audio::kCapsCtrlVolume |
                 audio::kCapsCtrlPositionNotify | audio::kCapsGlobalFocus |
                 audio::kCapsGetCurrentPosition2;
    desc.bufferBytes = size;
    desc.format = format;
    if (!createBuffers(device, desc, 1)) {
        errorBox(u"StreamingSoundWave::read()", u"CreateSoundBuffer()に失敗しました。");
        return false;
    }
    if (audio::failed(buffers[0]->queryNotify())) {
        errorBox(u"StreamingSoundWave::read()", u"QueryInterface()に失敗しました。");
        // The base release is named here: this class's own would join the worker while streamMutex
        // is held, and the worker may be waiting for it.
        SoundWave::release();
        return false;
    }
    std::vector<audio::Notification> positions;
    for (int k = 1; k <= kParts; ++k) {
        // Marks the last byte of each part: with parts of 33072 bytes, 33071 for the first and
        // 529151, the end of the ring, for the last.
        positions.push_back({k * partBytes - 1, event});
    }
    if (audio::failed(buffers[0]->setNotificationPositions(positions))) {
        errorBox(u"StreamingSoundWave::read()", u"SetNotificationPositions()に失敗しました。");
        SoundWave::release();
        return false;
    }
    bufferBytes = size;
    fillupBuffer(buffers[0].get(), false);
    (void)buffers[0]->setCurrentPosition(0);
    return true;
}

bool StreamingSoundWave::read(LDirectAudio* device, const char* name, std::uint32_t wanted) {
    if (name == nullptr) {
        return read(device, static_cast<const char16_t*>(nullptr), wanted);
    }
    const std::u16string wide = platform::utf8ToUtf16(name);
    return read(device, wide.c_str(), wanted);
}

bool StreamingSoundWave::reset() {
    DeferredBoxes boxes;
    std::lock_guard lock(streamMutex);
    lastPlayPosition = 0;
    playProgress = 0;
    // The first notification comes when part 0 has been played, so that part is the first to be
    // rewritten.
    nextWriteOffset = 0;
    fillWithSilence = false;
    // A notification from before the restart must not refill the new start.
    event->reset();
    if (silent) {
        return true;
    }
    if (buffers.empty() || !file) {
        return false;
    }
    bool restored = false;
    if (!restoreBuffer(buffers[0].get(), &restored)) {
        errorBox(u"StreamingSoundWave::reset()", u"restoreBuffer()に失敗しました。");
        return false;
    }
    if (restored && !fillupBuffer(buffers[0].get(), false)) {
        errorBox(u"StreamingSoundWave::reset()", u"fillupBuffer()に失敗しました。");
        return false;
    }
    file->rewind();
    if (audio::failed(buffers[0]->setCurrentPosition(0))) {
        errorBox(u"StreamingSoundWave::reset()", u"SetCurrentPosition()に失敗しました。");
        return false;
    }
    return true;
}

bool StreamingSoundWave::play(bool value) {
    DeferredBoxes boxes;
    std::lock_guard lock(streamMutex);
    if (silent) {
        setLoop(value);
        return true;
    }
    if (!reset()) {
        errorBox(u"StreamingSoundWave::play()", u"reset()に失敗しました。");
        return false;
    }
    // Fills the whole ring from the start of the file and leaves the decoder behind that stretch,
    // where the worker's refills go on. With value set, a file shorter than the ring is repeated
    // in it.
    if (!fillupBuffer(buffers[0].get(), value)) {
        errorBox(u"StreamingSoundWave::play()", u"fillupBuffer()に失敗しました。");
        return false;
    }
    // The ring always loops; the file's own loop is the refills' business.
    if (!SoundWave::play(true)) {
        errorBox(u"StreamingSoundWave::play()", u"Sound::play()に失敗しました。");
        return false;
    }
    // SoundWave::play has stored true as the loop flag; this puts back the caller's value. The
    // worker reads the flag under streamMutex, so it does not see the change in between.
    setLoop(value);
    return true;
}

// On a sound that is not playing, the base version calls the virtual play, so this class's play
// runs and locks streamMutex again.
bool StreamingSoundWave::pause() {
    DeferredBoxes boxes;
    std::lock_guard lock(streamMutex);
    return SoundWave::pause();
}

bool StreamingSoundWave::stop() {
    DeferredBoxes boxes;
    std::lock_guard lock(streamMutex);
    return SoundWave::stop();
}

void StreamingSoundWave::setVolume(std::int32_t value) {
    std::lock_guard lock(streamMutex);
    SoundWave::setVolume(value);
}

void StreamingSoundWave::setPan(std::int32_t value) {
    std::lock_guard lock(streamMutex);
    SoundWave::setPan(value);
}

void StreamingSoundWave::release() {
    if (worker.joinable()) {
        // The flag must be set before the event: the other way round, the worker could wake, see
        // no quit and wait again, and the join would hang. Joining comes before the lock, as the
        // worker may still need streamMutex to finish.
        quit.store(true);
        event->set();
        worker.join();
    }
    std::lock_guard lock(streamMutex);
    SoundWave::release();
}

// Fills the block to its end whatever the file yields. If 10000 bytes are left for a part of
// 33072, the other 23072 come from the start of the file when looping. Otherwise they are silence,
// and fillWithSilence makes the later parts silent until reset.
bool StreamingSoundWave::fillPart(std::uint8_t* block, std::uint32_t bytes, bool value) {
    const std::uint8_t silence = buffers[0]->format().bitsPerSample == 8 ? 0x80 : 0x00;
    if (fillWithSilence) {
        std::memset(block, silence, bytes);
        return true;
    }
    std::uint32_t got = 0;
    if (!file->readWaveToBuffer(block, bytes, &got)) {
        std::memset(block + std::min(got, bytes), silence, bytes - std::min(got, bytes));
        errorBox(u"handleWaveStreamNotification()", u"readWaveToBuffer()に失敗しました。");
        return false;
    }
    while (got < bytes) {
        if (!value) {
            std::memset(block + got, silence, bytes - got);
            fillWithSilence = true;
            break;
        }
        if (!file->rewind()) {
            std::memset(block + got, silence, bytes - got);
            errorBox(u"handleWaveStreamNotification()", u"rewind()に失敗しました。");
            return false;
        }
        std::uint32_t more = 0;
        const bool ok = file->readWaveToBuffer(block + got, bytes - got, &more);
        got += std::min(more, bytes - got);
        if (!ok || more == 0) {
            // A rewind that yields nothing would loop for ever: the rest is
            // silence.
            std::memset(block + got, silence, bytes - got);
            if (!ok) {
                errorBox(u"handleWaveStreamNotification()", u"readWaveToBuffer()に失敗しました。");
                return false;
            }
            break;
        }
    }
    return true;
}

bool StreamingSoundWave::handleWaveStreamNotification(bool value) {
    if (buffers.empty() || !file) {
        return false;
    }
    audio::SoundBuffer* buffer = buffers[0].get();
    bool restored = false;
    if (!restoreBuffer(buffer, &restored)) {
        errorBox(u"handleWaveStreamNotification()", u"restoreBuffer()に失敗しました。");
        return false;
    }
    if (restored) {
        // The whole ring lost its samples, so it is refilled from the start of the file, and no
        // single part is written this time.
        if (!fillupBuffer(buffer, false)) {
            errorBox(u"handleWaveStreamNotification()", u"fillupBuffer()に失敗しました。");
            return false;
        }
        return true;
    }
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    if (audio::failed(buffer->lock(nextWriteOffset, partBytes, &first, &firstBytes, &second,
                                   &secondBytes, 0))) {
        errorBox(u"handleWaveStreamNotification()", u"Lock()に失敗しました。");
        return false;
    }
    // Offsets are multiples of partBytes and the ring holds a whole number of parts, so a part
    // does not wrap. A second block breaks that rule, and nothing is written.
    if (second != nullptr) {
        (void)buffer->unlock(first, firstBytes, second, secondBytes);
        return false;
    }
    const bool filled = fillPart(static_cast<std::uint8_t*>(first), firstBytes, value);
    (void)buffer->unlock(first, firstBytes, nullptr, 0);
    // Failing here leaves nextWriteOffset alone, so the next notification writes the same part
    // again.
    if (!filled) {
        return false;
    }
    std::uint32_t cursor = 0;
    if (audio::failed(buffer->getCurrentPosition(&cursor, nullptr))) {
        errorBox(u"handleWaveStreamNotification()", u"GetCurrentPosition()に失敗しました。");
        return false;
    }
    // Adds the bytes played since the last notification, across the wrap too: from 520000 to 10000
    // in a ring of 529152 is 9152 + 10000 = 19152. This holds while less than a full round passes
    // between two calls.
    playProgress += cursor >= lastPlayPosition ? cursor - lastPlayPosition
                                               : bufferBytes - lastPlayPosition + cursor;
    lastPlayPosition = cursor;
    // The ring is written well ahead of the cursor, so stopping as soon as the file ends would cut
    // off its tail. The buffer is stopped once as many bytes as the file holds have been played.
    if (fillWithSilence && playProgress >= dataBytes) {
        (void)buffer->stop();
    }
    // After the last part, 496080 + 33072 equals the ring size, and the modulo leads back to 0.
    nextWriteOffset = (nextWriteOffset + partBytes) % bufferBytes;
    return true;
}

} // namespace llib::sound
