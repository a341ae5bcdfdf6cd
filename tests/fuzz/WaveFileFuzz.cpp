// The WAVE parser over any bytes: open, the whole data read in pieces,
// rewind and a second read, as a streamed effect does.
#include "sound/WaveFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::installQuietBoxes();
    return 0;
}

namespace {

// Reads until the data ends or a read fails; answers the bytes handed out.
std::size_t drain(llib::sound::WaveFile& wave, std::size_t limit) {
    std::vector<std::uint8_t> buffer(4096);
    std::size_t total = 0;
    while (wave.getSize() > 0) {
        std::uint32_t count = 0;
        const bool ok = wave.readWaveToBuffer(buffer.data(), 4096, &count);
        total += count;
        if (count > 4096 || total > limit) {
            std::abort(); // more than asked for, or more than the file holds
        }
        if (!ok || count == 0) {
            break;
        }
    }
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzsupport::writeScratch(data, size, "wav");
    llib::sound::WaveFile wave;
    if (wave.open(path.c_str())) {
        const std::size_t first = drain(wave, size);
        if (wave.rewind() && drain(wave, size) != first) {
            std::abort(); // a rewind must hand out the same data again
        }
    }
    wave.close();
    return 0;
}
