/*
 * Reads PCM sample data from a RIFF WAVE file through one C file handle. Opening measures the
 * file, checks the headers, then positions on the data chunk; reads run on from there in sequence.
 * The remaining size counts down with them, so a rewind looks the chunk up again to restore it.
 * Reads are refused until that positioning has succeeded.
 */
#include "sound/WaveFile.h"

#include "foundation/string/LString.h"
#include "platform/fs/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "sound/SoundBoxes.h"

#include <algorithm>
#include <cstring>

namespace llib::sound {

namespace {

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

WaveFile::~WaveFile() {
    close();
}

std::uint32_t WaveFile::getSize() {
    return mmio != nullptr && positioned ? dataChunk.size : 0;
}

bool WaveFile::open(const char* name) {
    if (name == nullptr) {
        return openWaveFile(nullptr);
    }
    const std::u16string wide = platform::utf8ToUtf16(name);
    return openWaveFile(wide.c_str());
}

bool WaveFile::openWaveFile(const char16_t* name) {
    if (name == nullptr || *name == u'\0') {
        errorBox(u"WaveFile.openWaveFile()", u"ファイル名が指定されていません。");
        return false;
    }
    // Drops the previous file and its handle. The name is checked first, so an empty name leaves
    // an open file as it was.
    close();
    mmio = platform::fs::open(name, "rb");
    if (mmio == nullptr) {
        errorBox(u"openWaveFile().ファイルが開けません。", name);
        return false;
    }
    // Stays 0 when the length cannot be found, and playableBytes() then yields no data.
    fileBytes = 0;
    if (std::fseek(mmio, 0, SEEK_END) == 0) {
        const long end = std::ftell(mmio);
        fileBytes = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    }
    // A failing readMMIO() has already closed the file through failRead(); rewindWaveFile() leaves
    // it open, hence the close() in the second branch alone.
    if (!readMMIO()) {
        errorBox(u"WaveFile.open()", u"readMMIO()に失敗しました。");
        return false;
    }
    if (!rewindWaveFile()) {
        alertBox(u"ちゃんと読み込めて…ない！？");
        close();
        return false;
    }
    return true;
}

bool WaveFile::failRead(const char16_t* text) {
    alertBox(text);
    close();
    return false;
}

bool WaveFile::findChunk(const char* id, std::uint32_t from, std::uint32_t end, Chunk& out) {
    std::uint32_t at = from;
    // A RIFF size of 0 gives end 8, below the start at 12: without the first test the unsigned
    // difference would wrap.
    while (at < end && end - at >= 8) {
        unsigned char header[8];
        if (std::fseek(mmio, static_cast<long>(at), SEEK_SET) != 0 ||
            std::fread(header, 1, 8, mmio) != 8) {
            return false;
        }
        const std::uint32_t size = le32(header + 4);
        if (std::memcmp(header, id, 4) == 0) {
            std::memcpy(out.id, header, 4);
            out.size = size;
            out.dataOffset = at + 8;
            // The eight header bytes are consumed, so the file stands on the data that the callers
            // read next.
            return true;
        }
        // Skip the chunk and the pad byte that follows an odd size.
        const std::uint64_t next = std::uint64_t{at} + 8 + size + (size & 1u);
        // The sum is 64 bits wide, so a huge size cannot wrap round to an earlier chunk and loop.
        // At 12 with size 5, next is 12 + 8 + 5 + 1 = 26.
        if (next >= end) {
            return false;
        }
        at = static_cast<std::uint32_t>(next);
    }
    return false;
}

bool WaveFile::readMMIO() {
    format = {};
    unsigned char header[12];
    if (std::fseek(mmio, 0, SEEK_SET) != 0) {
        return failRead(u"チャンク進入エラー");
    }
    const std::size_t got = std::fread(header, 1, sizeof header, mmio);
    if (got < 8) {
        return failRead(u"チャンク進入エラー");
    }
    if (got < 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        return failRead(u"有効なファイルでありません。");
    }
    std::memcpy(riffChunk.id, header, 4);
    riffChunk.size = le32(header + 4);
    riffChunk.dataOffset = 8;
    // The RIFF size leaves out its own eight header bytes: 36 means the form ends at 44.
    const std::uint64_t riffEnd = std::uint64_t{8} + riffChunk.size;
    const auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(riffEnd, 0xFFFFFFFFu));
    Chunk fmt;
    if (!findChunk("fmt ", 12, end, fmt)) {
        return failRead(u"fmtチャンクが見つかりませんでした。");
    }
    if (fmt.size < 16) {
        return failRead(u"PCM_Waveフォーマットでありません。");
    }
    unsigned char pcm[16];
    if (std::fread(pcm, 1, sizeof pcm, mmio) != sizeof pcm) {
        return failRead(u"fmtチャンク読み出しに失敗しました。");
    }
    if (le16(pcm) != platform::audio::kFormatPcm) {
        return failRead(u"PCMフォーマットじゃないよぉ…");
    }
    format.formatTag = le16(pcm);
    format.channels = le16(pcm + 2);
    format.samplesPerSec = le32(pcm + 4);
    format.avgBytesPerSec = le32(pcm + 8);
    format.blockAlign = le16(pcm + 12);
    format.bitsPerSample = le16(pcm + 14);
    format.extraSize = 0;
    return true;
}

bool WaveFile::rewindWaveFile() {
    // Cleared first, so that after a failed rewind getSize() gives 0 and reads are refused.
    positioned = false;
    if (mmio == nullptr) {
        return false;
    }
    // Offset 8 holds the form type "WAVE", so the first chunk starts at 12. The search does not
    // continue from "fmt ", so the data chunk may come before it.
    const std::uint32_t start = riffChunk.dataOffset + 4;
    if (std::fseek(mmio, static_cast<long>(start), SEEK_SET) != 0) {
        errorBox(u"rewindWaveFile()", u"波形データの頭だしに失敗しました…");
        return false;
    }
    const std::uint64_t riffEnd = std::uint64_t{8} + riffChunk.size;
    const auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(riffEnd, 0xFFFFFFFFu));
    if (!findChunk("data", start, end, dataChunk)) {
        errorBox(u"rewindWaveFile()", u"チャンクのデータ部に進入できませんでした。");
        return false;
    }
    // Needs the blockAlign that readMMIO() stored, so the headers have to be parsed first.
    dataChunk.size = playableBytes(dataChunk);
    positioned = true;
    return true;
}

std::uint32_t WaveFile::playableBytes(const Chunk& chunk) const {
    // A header may announce more than the file holds: only what follows in
    // the file can be delivered, so a lying header cannot size a buffer.
    const std::uint64_t present = fileBytes > chunk.dataOffset ? fileBytes - chunk.dataOffset : 0;
    auto bytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(chunk.size, present));
    // Whole frames only: a trailing piece of a frame would shift every
    // frame after it when the data repeats.
    if (format.blockAlign > 1) {
        // With 1000 bytes announced, 403 present and frames of 4 bytes, 403 becomes 400.
        bytes -= bytes % format.blockAlign;
    }
    return bytes;
}

bool WaveFile::readWaveToBuffer(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* count) {
    if (mmio == nullptr || buffer == nullptr || count == nullptr) {
        return false;
    }
    *count = 0;
    if (!positioned) {
        return false;
    }
    // The data chunk's size counts the bytes not yet read.
    const std::uint32_t want = std::min(length, dataChunk.size);
    // Deducted before the read, so a short read uses up the full request. At the end of the data
    // want is 0 and the call succeeds with a count of 0.
    dataChunk.size -= want;
    const std::size_t got = want == 0 ? 0 : std::fread(buffer, 1, want, mmio);
    if (got < want) {
        // What could be read is kept, so that the caller can play it and
        // pad the rest with silence.
        *count = static_cast<std::uint32_t>(got);
        if (std::ferror(mmio) != 0) {
            alertBox(u"mmioAdvance()失敗");
        } else {
            errorBox(u"WaveFile::readWaveToBuffer()", u"不正なEOFが検出されました");
        }
        return false;
    }
    *count = want;
    return true;
}

bool WaveFile::close() {
    if (mmio == nullptr) {
        return false;
    }
    std::fclose(mmio);
    mmio = nullptr;
    positioned = false;
    dataChunk = {};
    format = {};
    return true;
}

} // namespace llib::sound
