#include "sound/OggFile.h"

#include "platform/text/TextCodec.h"
#include "sound/SoundBoxes.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace llib::sound {

namespace {

constexpr int kReadChunk = 4096;
// Consecutive decoder errors after which a fill gives up (a hole is reported
// once per gap, so a healthy stream never gets near this).
constexpr int kMaxErrors = 8;

} // namespace

OggFile::~OggFile() {
    clear();
}

bool OggFile::open(const char16_t* name) {
    if (name == nullptr) {
        return openOggFile(nullptr);
    }
    const std::string narrow = platform::utf16ToUtf8(name);
    return openOggFile(narrow.c_str());
}

bool OggFile::openOggFile(const char* name) {
    clear();
    if (name == nullptr || *name == '\0') {
        errorBox(u"OggFile.openOggFile()", u"ファイル名が指定されていません。");
        return false;
    }
    if (vorbisFile.open(name) != 0) {
        return false;
    }
    const int channels = vorbisFile.channels();
    const long rate = vorbisFile.rate();
    const std::int64_t samples = vorbisFile.pcmTotal();
    // A broken stream answers a negative total; it counts as not opened
    // rather than as a four-gigabyte sound.
    if (channels < 1 || channels > 2 || rate <= 0 || rate > 0x7FFFFFFF || samples < 0) {
        vorbisFile.clear();
        return false;
    }
    format.formatTag = platform::audio::kFormatPcm;
    format.channels = static_cast<std::uint16_t>(channels);
    format.samplesPerSec = static_cast<std::uint32_t>(rate);
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<std::uint16_t>(channels * 2);
    format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
    format.extraSize = 0;
    const std::uint64_t bytes = static_cast<std::uint64_t>(samples) * channels * 2;
    totalBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu));
    isOpen = true;
    rewind();
    return true;
}

bool OggFile::rewind() {
    if (isOpen) {
        return vorbisFile.timeSeek(0.0) == 0;
    }
    return true;
}

bool OggFile::readWaveToBuffer(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* count) {
    if (!isOpen) {
        return false;
    }
    if (buffer == nullptr) {
        if (count != nullptr) {
            *count = 0;
        }
        return false;
    }
    std::memset(buffer, 0, length);
    std::uint32_t done = 0;
    bool wrappedEmpty = false;
    int errors = 0;
    while (done < length) {
        const int ask = static_cast<int>(std::min<std::uint32_t>(kReadChunk, length - done));
        int section = 0;
        const long got = vorbisFile.read(reinterpret_cast<char*>(buffer + done), ask, &section);
        if (got > 0) {
            done += static_cast<std::uint32_t>(got);
            wrappedEmpty = false;
            errors = 0;
            continue;
        }
        if (got == 0) {
            // The end: wrap when looping, unless the last wrap delivered
            // nothing (an empty stream would spin for ever).
            if (!loopAtEnd || wrappedEmpty || vorbisFile.timeSeek(0.0) != 0) {
                break;
            }
            wrappedEmpty = true;
            continue;
        }
        // Less room than one frame ends the fill; a gap is skipped.
        if (got == platform::audio::VorbisDecoder::kInvalid || ++errors >= kMaxErrors) {
            break;
        }
    }
    if (count != nullptr) {
        *count = done;
    }
    return true;
}

bool OggFile::close() {
    clear();
    return true;
}

void OggFile::clear() {
    vorbisFile.clear();
    isOpen = false;
    loopAtEnd = false;
    totalBytes = 0;
    format = {};
}

} // namespace llib::sound
