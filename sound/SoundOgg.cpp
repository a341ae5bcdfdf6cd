/*
 * Loads an Ogg Vorbis file as a sound decoded whole into a buffer. read checks the name, opens the
 * decoder, creates buffers of the decoded size and format, and fills the first. Playing, stopping
 * and resetting go through SoundWave's routines with this class's captions. The decoder is kept
 * after loading, because fillupBuffer, and refill through it, decodes from it.
 */
#include "sound/SoundOgg.h"

#include "platform/audio/SoundBuffer.h"
#include "platform/text/TextCodec.h"
#include "sound/SoundBoxes.h"

#include <cstring>
#include <string>

namespace llib::sound {

namespace audio = platform::audio;

const SoundWave::Captions SoundOgg::kOggCaptions{u"SoundOgg::play()", u"SoundOgg::stop()",
                                                 u"SoundOgg::reset()", u"SoundOgg.fillupBuffer()"};

SoundOgg::SoundOgg() = default;

SoundOgg::~SoundOgg() {
    SoundOgg::release();
}

// The limit counts UTF-8 bytes, not characters: 86 kana of 3 bytes each make 258 and fit, 87 make
// 261 and are refused.
bool SoundOgg::nameFits(const char* name) {
    return name != nullptr && *name != '\0' && std::strlen(name) <= OggFile::kMaxName;
}

bool SoundOgg::read(LDirectAudio* device, const char16_t* name, std::uint32_t wanted) {
    // The name goes on as UTF-8: cutting each unit to its low byte could
    // name a different, existing file.
    if (name == nullptr) {
        // The cast picks the 8-bit overload, as a bare nullptr would suit both. That overload then
        // refuses the null name, unless the sound is silent.
        return read(device, static_cast<const char*>(nullptr), wanted);
    }
    const std::string narrow = platform::utf16ToUtf8(name);
    return read(device, narrow.c_str(), wanted);
}

bool SoundOgg::read(LDirectAudio* device, const char* name, std::uint32_t wanted) {
    if (readsSilently(device)) {
        // Drops whatever an earlier read loaded before the object goes on as a silent sound.
        SoundOgg::release();
        return true; // loaded, as a silent sound
    }
    if (!nameFits(name)) {
        errorBox(u"SoundOgg.read()", u"ファイル名が不正です。(全角は指定できません。)");
        return false;
    }
    oggFile = std::make_unique<OggFile>();
    oggFile->openOggFile(name);
    // A failed open leaves the format cleared, so the tag reveals the failure without the return
    // value.
    if (oggFile->format.formatTag != audio::kFormatPcm) {
        errorBox(u"SoundOgg.read()", u"OggFileを読み込めませんでした。");
        oggFile.reset();
        return false;
    }
    audio::BufferDesc desc;
    desc.flags = audio::kCapsCtrlFrequency | audio::kCapsCtrlPan | audio::kCapsCtrlVolume |
                 audio::kCapsGlobalFocus;
    // The buffer holds the whole stream: one second of 44100 Hz stereo takes 44100 x 4 = 176400
    // bytes.
    desc.bufferBytes = oggFile->totalBytes;
    desc.format = oggFile->format;
    if (!createBuffers(device, desc, wanted)) {
        errorBox(u"SoundOgg.read()", u"CreateSoundBuffer()に失敗しました。");
        oggFile.reset();
        return false;
    }
    bufferBytes = oggFile->totalBytes;
    fillupBuffer(buffers[0].get());
    return true;
}

bool SoundOgg::fillupBuffer(audio::SoundBuffer* buffer) {
    if (!oggFile) {
        return false;
    }
    return fillFrom(*oggFile, buffer, false, kOggCaptions.fill);
}

bool SoundOgg::play(bool value) {
    if (volume == 0) {
        return true;
    }
    return playFree(value, kOggCaptions, false, true);
}

bool SoundOgg::stop() {
    return stopAll(kOggCaptions.stop);
}

bool SoundOgg::reset() {
    return resetAll(kOggCaptions.reset);
}

void SoundOgg::release() {
    oggFile.reset();
    SoundWave::release();
}

} // namespace llib::sound
