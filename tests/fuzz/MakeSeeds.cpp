// Writes the fuzz targets' seed inputs: a few small hand-made files per
// target and the matching files of the generated content.
//   fuzz_make_seeds CONTENT_DIR OUT_DIR   (OUT_DIR/<target>/...)
#include "foundation/io/ByteArray.h"
#include "foundation/io/File.h"
#include "foundation/io/ScrambledImage.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "platform/audio/VorbisEncoder.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/PngEncoder.h"
#include "platform/text/TextCodec.h"
#include "tests/support/TinySoundFont.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

// Appends the value with its low byte first whatever the host's byte order: 70 becomes 46 00 00 00
// in hex.
void put32(Bytes& out, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) {
        out.push_back(static_cast<char>(v >> s));
    }
}

void put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
}

// One record: unit count, then the UTF-16LE units, each byte XOR key.
Bytes record(const std::u16string& text, std::uint8_t key = 0) {
    // The count is of UTF-16 units, not bytes, and is left without the key; only the text is
    // XORed. For example, "x" with key 0 gives 01 00 00 00 78 00.
    Bytes out;
    put32(out, static_cast<std::uint32_t>(text.size()));
    for (char16_t c : text) {
        out.push_back(static_cast<char>((c & 0xFF) ^ key));
        out.push_back(static_cast<char>((c >> 8) ^ key));
    }
    return out;
}

// The target's mode byte followed by its input.
Bytes moded(char mode, const Bytes& input) {
    // The count constructor stores exactly one byte, even when the mode is zero.
    Bytes out(1, mode);
    out += input;
    return out;
}

Bytes cp932(const std::u16string& text) {
    // Text that code page 932 cannot express yields an empty string, and so a seed without that
    // text, rather than an error.
    return platform::encodeCp932(text).value_or("");
}

// Binary mode keeps line ends and other bytes as they are. A file that cannot be opened reads as
// empty.
Bytes read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Goes false at the first stream found bad after a write and stays so; main turns it into the exit
// status. Later seeds are still written.
bool ok = true;

void write(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ok = ok && static_cast<bool>(out);
}

// The content files under `folder` whose extension is one of `extensions`.
std::vector<fs::path> contentFiles(const fs::path& folder,
                                   std::initializer_list<const char*> extensions) {
    // Looks at the folder itself, not its subfolders. A folder that cannot be opened gives an
    // empty list through `error` instead of an exception, so the hand-made seeds do not depend on
    // it.
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        for (const char* ext : extensions) {
            if (entry.path().extension() == ext) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

Bytes wave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& samples,
           const Bytes& extraChunk) {
    // The body starts at "WAVE" because the RIFF size written at the end counts everything after
    // the size field, including that tag.
    Bytes body = "WAVEfmt ";
    put32(body, 16);
    // Format tag 1 is plain PCM, which goes with the 16-byte form of the fmt chunk.
    put16(body, 1);
    put16(body, channels);
    put32(body, rate);
    // Bytes per sample frame: 2 channels of 16 bits give 4, and at 44100 Hz a byte rate of 176400.
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    put32(body, rate * align);
    put16(body, align);
    put16(body, bits);
    // Placed between fmt and data, so a reader has to step over it to reach the samples. It must
    // bring its own header and padding.
    body += extraChunk;
    body += "data";
    put32(body, static_cast<std::uint32_t>(samples.size()));
    body += samples;
    Bytes file = "RIFF";
    put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

void recordSeeds(const fs::path& out, const fs::path& content) {
    // The first byte is the target's mode: bit 0 string key, bit 1 int key,
    // bit 2 byte order, bits 3-4 the mix of reads.
    const auto key = static_cast<std::uint8_t>(llib::security::kContentScrambleValue & 0xFF);
    write(out / "plain", moded('\x00', record(u"bgm sound/a.ogg") + record(u"カヤ「こんにちは」")));
    // Only the string key bit is set, which matches record(): keyed text behind a plain count.
    write(out / "keyed", moded('\x01', record(u"wait 10", key) + record(u"end", key)));
    write(out / "mixed", Bytes("\x18", 1) + record(u"x") + "\x05\x00\x00\x00\x07" + "rest");
    testsupport::TinySoundFont font;
    const auto tiny = font.bytes();
    write(out / "sound_font" / "tiny.sf2", Bytes(tiny.begin(), tiny.end()));
    for (const fs::path& script : contentFiles(content / "script", {".dat"})) {
        // Generated scripts get the same mode as the "keyed" seed, so their text is read with the
        // string key and their counts without one.
        write(out / script.filename(), moded('\x01', read(script)));
    }
}

void textSeeds(const fs::path& out) {
    // Mixes CR LF with a bare LF, and the last line has no line end at all.
    write(out / "lines", cp932(u"[SCREEN] = 1\r\n[名前] = 翠陵\nlast"));
    write(out / "ends", cp932(u"a\r\n\r\n\n"));
    write(out / "long", Bytes(1030, 'x') + "\r\n");
}

void keyValueSeeds(const fs::path& out) {
    // Records follow each other without a separator; each one's count is all that tells where the
    // next begins.
    Bytes records;
    for (const char16_t* line :
         {u"[SCREEN] = 1", u"[LEVEL] = 11", u"[KEYattack] = 16", u"[VOLUMEbgm] = 100"}) {
        records += record(line);
    }
    write(out / "records", "\x00" + records);
    // The odd mode byte selects the text form in the key/value target.
    write(out / "text", "\x01" + cp932(u"[KayaSkillN] = false\r\n[KayaSkillF] = true\r\n"));
    write(out / "novalue", "\x00" + record(u"[lonely]"));
}

void pictureSeeds(const fs::path& out, const fs::path& images, const fs::path& content) {
    // Registers the scramble value under both extensions, without the dot, ahead of the loop that
    // unpacks such files.
    for (const char* ext : {"ltx", "lsf"}) {
        llib::security::PasswordStore::put(ext, llib::security::kContentScrambleValue);
    }
    for (const fs::path& picture : contentFiles(content / "image", {".ltx", ".lsf"})) {
        write(out / picture.filename(), read(picture));
        // Its payload, unpacked, seeds the image decoder.
        const llib::io::ScrambledImage unpacked = llib::io::readScrambledImage(
            llib::io::File(llib::LString(picture.string().c_str())),
            picture.extension().string().substr(1), platform::image::kMaxPictureFileBytes);
        write(images / picture.stem(),
              Bytes(unpacked.image.data(), unpacked.image.data() + unpacked.image.size()));
    }
    platform::image::DecodedImage tiny;
    tiny.width = 3;
    tiny.height = 2;
    // Six values for 3 x 2 pixels. The top byte varies between 00, 12, 80 and FF, so the picture
    // is not uniformly opaque.
    tiny.pixels = {0xFF000000, 0x80FF0000, 0x0000FF00, 0xFFFFFFFF, 0x12345678, 0xFF0000FF};
    const std::vector<std::uint8_t> png = platform::image::encodePng(tiny);
    write(images / "tiny.png", Bytes(png.begin(), png.end()));
    // A 2x2 24-bit BMP.
    Bytes bmp = "BM";
    // 54 bytes of headers (14 for the file, 40 for the picture) and 16 of pixels. A row of two
    // 3-byte pixels takes 6 bytes and is padded to 8, and there are two rows.
    put32(bmp, 54 + 16);
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, 2);
    put32(bmp, 2);
    put16(bmp, 1);
    put16(bmp, 24);
    put32(bmp, 0);
    put32(bmp, 16);
    // The last four header fields, resolution and palette counts, which bring the headers to the
    // 54 bytes announced above.
    for (int i = 0; i < 4; ++i) {
        put32(bmp, 0);
    }
    // The explicit length is needed because the data begins with a zero byte. Rows run from the
    // bottom up in blue, green, red order: red and white, then two greens.
    bmp += Bytes("\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\xFF\x00\x00\xFF\x00\x00\x00", 16);
    write(images / "tiny.bmp", bmp);
}

void soundSeeds(const fs::path& waves, const fs::path& oggs, const fs::path& content) {
    write(waves / "mono8", wave(1, 22050, 8, "\x80\x90\xA0\x70\x60", ""));
    write(waves / "stereo16", wave(2, 44100, 16, Bytes(16, '\x11'), ""));
    Bytes list = "LIST";
    // The size counts the three letters and leaves out the pad byte, so the next chunk starts one
    // byte later than the size alone suggests.
    put32(list, 3);
    list += "abc";
    list.push_back('\0'); // the pad byte after an odd size
    write(waves / "listchunk", wave(1, 11025, 16, Bytes(8, '\x22'), list));
    std::vector<std::int16_t> tone;
    for (int i = 0; i < 2000; ++i) {
        // A sawtooth repeating every 40 samples, from -16000 up to 39 * 800 - 16000 = 15200, which
        // stays within 16 bits.
        tone.push_back(static_cast<std::int16_t>((i % 40) * 800 - 16000));
    }
    const std::vector<std::uint8_t> mono = platform::audio::encodeVorbis(tone, 1, 22050);
    write(oggs / "mono", Bytes(mono.begin(), mono.end()));
    for (const fs::path& ogg : contentFiles(content / "sound", {".ogg"})) {
        // Only sounds below 8192 bytes become seeds; one of exactly that size is left out.
        if (fs::file_size(ogg) < 8192) {
            write(oggs / ogg.filename(), read(ogg));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path content = argv[1];
    const fs::path out = argv[2];
    // Each call fills the folders of the targets it serves; the picture and sound calls serve two
    // targets each.
    recordSeeds(out / "record_file", content);
    textSeeds(out / "text_file");
    keyValueSeeds(out / "key_value_file");
    pictureSeeds(out / "picture_container", out / "image_decode", content);
    soundSeeds(out / "wave_file", out / "ogg_file", content);
    testsupport::TinySoundFont font;
    const auto tiny = font.bytes();
    write(out / "sound_font" / "tiny.sf2", Bytes(tiny.begin(), tiny.end()));
    for (const fs::path& script : contentFiles(content / "script", {".dat"})) {
        // The same scripts as in recordSeeds, here copied unchanged, with no mode byte in front.
        write(out / "script" / script.filename(), read(script));
    }
    // 1 means that a seed could not be written, as opposed to 2 for wrong arguments.
    return ok ? 0 : 1;
}
