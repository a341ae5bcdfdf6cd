// Ogg Vorbis opening and decoding over any bytes: the stream to its end
// (or a cap), then again from a rewind with looping on, as the music does.
#include "sound/OggFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::installQuietBoxes();
    return 0;
}

namespace {

constexpr std::uint32_t kPiece = 8192;
// Decoding is capped: a tiny file may state a stream of hours.
constexpr std::uint32_t kCap = 512 * 1024;

void decode(llib::sound::OggFile& ogg, std::uint32_t cap) {
    std::vector<std::uint8_t> buffer(kPiece);
    for (std::uint32_t total = 0; total < cap;) {
        std::uint32_t count = 0;
        if (!ogg.readWaveToBuffer(buffer.data(), kPiece, &count)) {
            break;
        }
        if (count > kPiece) {
            std::abort();
        }
        if (count < kPiece) {
            break; // the end of a stream that does not loop
        }
        total += count;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzsupport::writeScratch(data, size, "ogg");
    llib::sound::OggFile ogg;
    if (ogg.openOggFile(path.c_str())) {
        decode(ogg, kCap);
        ogg.loopAtEnd = true;
        if (ogg.rewind()) {
            decode(ogg, 4 * kPiece);
        }
    }
    ogg.close();
    return 0;
}
