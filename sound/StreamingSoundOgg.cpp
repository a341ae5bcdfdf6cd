/*
 * Streams Ogg music through one looping buffer split into two halves. Loading opens the file,
 * fills both halves and starts a worker thread, which compares the play cursor with the middle of
 * the buffer and refills the half that was left. The state value decides whether play starts
 * afresh or resumes, and whether the worker acts. streamMutex guards the decoder, the buffer and
 * the refill phase, while sleepMutex serves the worker's sleep. The worker takes streamMutex in
 * its step, so it must be joined without holding that mutex.
 */
#include "sound/StreamingSoundOgg.h"

#include "foundation/util/LMessageBox.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/text/TextCodec.h"
#include "sound/SoundBoxes.h"

#include <chrono>
#include <string>

namespace llib::sound {

namespace audio = platform::audio;

namespace {

// One half plays for about 1.5 seconds, so this poll sees the cursor leave a half long before it
// comes back for the new data.
constexpr auto kPollPeriod = std::chrono::milliseconds(100);

} // namespace

std::uint32_t StreamingSoundOgg::halfBytesFor(std::uint32_t avgBytesPerSec,
                                              std::uint16_t blockAlign) {
    // For 44100 bytes per second and 4-byte frames, 132300 >> 1 is 66150, and cutting the
    // remainder of 2 gives 66148. A blockAlign of 0 skips the modulo, which would divide by zero.
    const std::uint32_t half = (3 * avgBytesPerSec) >> 1;
    return blockAlign == 0 ? half : half - half % blockAlign;
}

StreamingSoundOgg::StreamingSoundOgg() {
    // The box service is made on the creating thread, before any worker.
    (void)util::LMessageBox::getOwner();
}

StreamingSoundOgg::~StreamingSoundOgg() {
    // The worker must be joined before the members go, since destroying a joinable std::thread
    // ends the program.
    StreamingSoundOgg::release();
}

bool StreamingSoundOgg::read(LDirectAudio* device, const char16_t* name, std::uint32_t wanted) {
    if (name == nullptr) {
        return read(device, static_cast<const char*>(nullptr), wanted);
    }
    const std::string narrow = platform::utf16ToUtf8(name);
    return read(device, narrow.c_str(), wanted);
}

bool StreamingSoundOgg::read(LDirectAudio* device, const char* name, std::uint32_t) {
    // Declared before the lock and so destroyed after it; swapped, its destructor would run with
    // streamMutex still held.
    DeferredBoxes boxes;
    std::lock_guard lock(streamMutex);
    state = kStopped;
    if (readsSilently(device)) {
        // The base release is named here: this class's own would join the worker while streamMutex
        // is held, and the worker may be waiting for it.
        SoundOgg::release();
        return true; // loaded, as a silent sound
    }
    oggFile = std::make_unique<OggFile>();
    if (!nameFits(name) || !oggFile->openOggFile(name)) {
        errorBox(u"StreamingSound::read()", u"OggFileの読み込みに失敗しました。");
        oggFile->close();
        return false;
    }
    const audio::WaveFormat format = oggFile->format;
    halfBytes = halfBytesFor(format.avgBytesPerSec, format.blockAlign);
    audio::BufferDesc desc;
    desc.flags = audio::kCapsCtrlFrequency | audio::kCapsCtrlPan | audio::kCapsCtrlVolume |
                 audio::kCapsGlobalFocus;
    desc.bufferBytes = 2 * halfBytes;
    desc.format = format;
    if (!createBuffers(device, desc, 1)) {
        errorBox(u"StreamingSoundOgg::read()", u"CreateSoundBuffer()に失敗しました。");
        return false;
    }
    bufferBytes = 2 * halfBytes;
    if (!initializeBuffer()) {
        errorBox(u"StreamingSoundOgg::read()", u"initializeBuffer()に失敗しました。");
        return false;
    }
    if (!worker.joinable()) {
        // refillThread tests the flag before its first step, so it must be cleared before the
        // thread starts.
        quitRequested = false;
        worker = std::thread([this] { refillThread(); });
    }
    state = kLoaded;
    count = 1;
    return true;
}

// Decoder, play cursor and refill phase go back to the start together; if one stayed behind, the
// worker would refill at the wrong time or with the wrong music. Call it with streamMutex held.
bool StreamingSoundOgg::initializeBuffer() {
    if (!oggFile || buffers.empty()) {
        return false;
    }
    audio::SoundBuffer* buffer = buffers[0].get();
    oggFile->rewind();
    (void)buffer->setCurrentPosition(0);
    void* first = nullptr;
    std::uint32_t firstBytes = 0;
    if (audio::failed(
            buffer->lock(0, 0, &first, &firstBytes, nullptr, nullptr, audio::kLockEntireBuffer))) {
        // The worker is asked to end here and joined by stopThread; joining
        // now could wait on a worker that waits for this thread's lock.
        state = kNoWorker;
        quitRequested = true;
        wake.notify_all();
        return false;
    }
    std::uint32_t got = 0;
    oggFile->readWaveToBuffer(static_cast<std::uint8_t*>(first), firstBytes, &got);
    (void)buffer->unlock(first, firstBytes, nullptr, 0);
    secondHalfDue = false;
    return true;
}

bool StreamingSoundOgg::play(bool value) {
    DeferredBoxes boxes;
    std::lock_guard lock(streamMutex);
    if (silent) {
        setLoop(value);
        return true;
    }
    // A stream whose read failed has nothing to play.
    if (buffers.empty() || !oggFile) {
        errorBox(u"StreamingSoundOgg::play()", u"バッファーにデータがありません。");
        return false;
    }
    // A paused stream skips the refill below and goes on where it stopped, as the decoder and the
    // buffered halves are still in step.
    const std::int32_t from = state.load();
    if (from == kPlaying) {
        return false;
    }
    setLoop(value);
    oggFile->loopAtEnd = value;
    // Starting afresh, refill with the loop flag in force: a short looping
    // file then repeats at once instead of playing the silence behind it.
    if ((from == kLoaded || from == kStopped) && !initializeBuffer()) {
        return false;
    }
    // The buffer loops whatever value says, because it is a ring; the end of the file is handled
    // through loopAtEnd.
    if (audio::failed(buffers[0]->play(audio::kPlayLooping))) {
        return false;
    }
    state = kPlaying;
    return true;
}

bool StreamingSoundOgg::pause() {
    DeferredBoxes boxes;
    std::lock_guard lock(streamMutex);
    if (state.load() == kPlaying) {
        if (buffers.empty() || audio::failed(buffers[0]->stop())) {
            return false;
        }
        state = kPaused;
        return true;
    }
    // play locks streamMutex a second time, which needs the mutex to be recursive.
    play(loop);
    return true;
}

bool StreamingSoundOgg::stop() {
    DeferredBoxes boxes;
    std::lock_guard lock(streamMutex);
    if (silent) {
        return true;
    }
    if (state.load() == kStopped || buffers.empty()) {
        return false;
    }
    state = kStopped;
    if (audio::failed(buffers[0]->stop())) {
        return false;
    }
    // Also resets the refill phase, so a play in the same instant starts
    // with the first half due.
    initializeBuffer();
    return true;
}

void StreamingSoundOgg::setVolume(std::int32_t value) {
    std::lock_guard lock(streamMutex);
    SoundOgg::setVolume(value);
}

void StreamingSoundOgg::setPan(std::int32_t value) {
    std::lock_guard lock(streamMutex);
    SoundOgg::setPan(value);
}

void StreamingSoundOgg::stopThread() {
    state = kNoWorker;
    if (worker.joinable()) {
        {
            // Setting the flag under sleepMutex keeps it from falling between the worker's test
            // and its sleep, where the notify would be missed.
            std::lock_guard lock(sleepMutex);
            quitRequested = true;
        }
        wake.notify_all();
        worker.join();
    }
    workerRunning = false;
    quitRequested = false;
}

void StreamingSoundOgg::release() {
    stopThread();
    std::lock_guard lock(streamMutex);
    SoundOgg::release();
}

bool StreamingSoundOgg::fillHalf(std::uint32_t offset) {
    audio::SoundBuffer* buffer = buffers[0].get();
    void* first = nullptr;
    std::uint32_t firstBytes = 0;
    if (audio::failed(buffer->lock(offset, halfBytes, &first, &firstBytes, nullptr, nullptr, 0))) {
        return false;
    }
    std::uint32_t got = 0;
    oggFile->readWaveToBuffer(static_cast<std::uint8_t*>(first), firstBytes, &got);
    (void)buffer->unlock(first, firstBytes, nullptr, 0);
    return true;
}

void StreamingSoundOgg::refillStep() {
    DeferredBoxes boxes;
    std::lock_guard lock(streamMutex);
    const std::int32_t now = state.load();
    if (now == kStopped) {
        secondHalfDue = false;
        return;
    }
    if (now != kPlaying || buffers.empty() || !oggFile) {
        return;
    }
    std::uint32_t cursor = 0;
    if (audio::failed(buffers[0]->getCurrentPosition(&cursor, nullptr))) {
        return;
    }
    // The first half is due once the cursor has passed the middle. With halves of 66148 bytes, a
    // cursor at 70000 refills offset 0, and a later one at 500 refills offset 66148. The flag
    // changes only after a successful fill, so a failed lock is tried again at the next poll.
    if (!secondHalfDue && cursor >= halfBytes) {
        if (fillHalf(0)) {
            secondHalfDue = true;
        }
    } else if (secondHalfDue && cursor < halfBytes) {
        if (fillHalf(halfBytes)) {
            secondHalfDue = false;
        }
    }
}

void StreamingSoundOgg::refillThread() {
    workerRunning = true;
    while (!quitRequested.load()) {
        refillStep();
        std::unique_lock lock(sleepMutex);
        // The predicate ends the sleep early on a quit request and ignores spurious wake-ups.
        wake.wait_for(lock, kPollPeriod, [this] { return quitRequested.load(); });
    }
}

} // namespace llib::sound
