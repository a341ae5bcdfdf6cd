/*
 * Builds and tears down the audio device: the mixer first, then its primary format, then the MIDI
 * loader and synthesiser, both created on that mixer. The mixer steps fail with a box and false,
 * the MIDI steps with an exception. audioPath is set last, so isPresent answers true only once the
 * whole chain stands.
 */
#include "sound/LDirectAudio.h"

#include "foundation/excp/Exception.h"
#include "platform/audio/AudioDevice.h"
#include "platform/midi/MidiSegment.h"
#include "platform/midi/MidiSynth.h"
#include "sound/SoundBoxes.h"

namespace llib::sound {

namespace audio = platform::audio;

LDirectAudio::LDirectAudio() = default;

LDirectAudio::~LDirectAudio() {
    release();
}

bool LDirectAudio::create(platform::WindowHandle window) {
    // A device held from before goes first, with the MIDI side that plays
    // on its mixer.
    release();
    if (audio::failed(audio::audioBackend().createDevice(sound)) || !sound) {
        sound.reset();
        errorBox(u"LDirectAudio::create()", u"DirectSoundインターフェースの生成に失敗しました。");
        return false;
    }
    // The level has no meaning for our mixer; the step stays so that its
    // failure is told apart.
    constexpr std::uint32_t kPriorityLevel = 2;
    // A failure from here on keeps the mixer in `sound`, but audioPath is still null, so isPresent
    // answers false and sounds read later are silent.
    if (audio::failed(sound->setCooperativeLevel(window, kPriorityLevel))) {
        errorBox(u"LDirectAudio::create()", u"協調レベルの設定に失敗しました。");
        return false;
    }
    if (!setPrimaryBuffer()) {
        errorBox(u"LDirectAudio::create()", u"プライマリの設定に失敗しました。");
        return false;
    }
    initializeDirectMusic(window);
    return true;
}

bool LDirectAudio::setPrimaryBuffer() {
    if (!sound || audio::failed(sound->createPrimaryBuffer())) {
        errorBox(u"LDirectAudio::setPrimaryBuffer()", u"プライマリバッファの生成に失敗しました。");
        return false;
    }
    audio::WaveFormat format;
    format.formatTag = audio::kFormatPcm;
    format.channels = 2;
    format.samplesPerSec = 44100;
    // A frame is 2 channels of 2 bytes, so 4 bytes, and 44100 frames of 4 bytes make 176400 bytes
    // a second.
    format.avgBytesPerSec = 176400;
    format.blockAlign = 4;
    format.bitsPerSample = 16;
    format.extraSize = 0;
    if (audio::failed(sound->setPrimaryFormat(format))) {
        errorBox(u"LDirectAudio::setPrimaryBuffer()", u"フォーマットの設定に失敗しました。");
        return false;
    }
    return true;
}

void LDirectAudio::initializeDirectMusic(platform::WindowHandle) {
    loader = platform::midi::MidiLoader::create(*sound);
    if (!loader) {
        throw excp::Exception(
            u"LDirectMusic::initializeDirectMusic()内で、ローダーの生成ができませんでした。");
    }
    performance = platform::midi::MidiSynth::create(*sound);
    if (!performance) {
        throw excp::Exception(
            u"LDirectMusic::initializeDirectMusic()内で、パフォーマンスの生成ができませんでした。");
    }
    if (!performance->initAudio()) {
        throw excp::Exception(u"LDirectMusic::initializeDirectMusic()"
                              u"内で、パフォーマンスの初期化ができませんでした。");
    }
    audioPath = performance.get();
}

void LDirectAudio::release() {
    // audioPath only points into `performance`, so it is cleared before its target goes. Loader
    // and synthesiser were created on the mixer and must not outlive it.
    audioPath = nullptr;
    performance.reset();
    loader.reset();
    sound.reset();
}

} // namespace llib::sound
