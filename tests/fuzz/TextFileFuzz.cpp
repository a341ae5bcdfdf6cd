// The code page 932 text reader over any bytes.
#include "foundation/excp/Exception.h"
#include "foundation/io/TextFileReader.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::installQuietBoxes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzsupport::writeScratch(data, size, "txt");
    try {
        llib::io::TextFileReader reader{llib::io::File(llib::LString(path.c_str()))};
        // Each line ends a line end or more of the file, so there are at
        // most size + 1 lines.
        std::size_t lines = 0;
        while (!reader.isEOF()) {
            const auto line = reader.readLine();
            if ((line && line->size() > llib::LString::kBufferLimit) || ++lines > size + 1) {
                std::abort();
            }
        }
    } catch (const llib::excp::Exception&) {
        // Undefined bytes and over-long lines end in IOException.
    }
    return 0;
}
