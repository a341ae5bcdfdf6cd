// The scrambled picture container as a texture reads it: header, inflation,
// then the image decoding of the payload and the colour key.
#include "foundation/excp/Exception.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/graphics/PictureDecoding.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::installQuietBoxes();
    for (const char* extension : {"ltx", "lsf"}) {
        llib::security::PasswordStore::put(extension, llib::security::kContentScrambleValue);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzsupport::writeScratch(data, size, "ltx");
    try {
        auto unpacked = llib::dxt::material::decodeContainer(
            llib::io::File(llib::LString(path.c_str())), "ltx");
        if (unpacked.image) {
            auto& image = *unpacked.image;
            if (image.width <= 0 || image.height <= 0 ||
                image.width > platform::image::kMaxImageSide ||
                image.height > platform::image::kMaxImageSide ||
                image.pixels.size() != static_cast<std::size_t>(image.width) *
                                           static_cast<std::size_t>(image.height)) {
                std::abort();
            }
            platform::image::applyColourKey(image, image.pixels.front());
        }
    } catch (const llib::excp::Exception&) {
        // The container's own failures: short header, bad size, bad stream.
    }
    return 0;
}
