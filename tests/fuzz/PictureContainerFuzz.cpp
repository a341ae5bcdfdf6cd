// The scrambled picture container as a texture reads it: header, inflation,
// then the image decoding of the payload and the colour key.
#include "foundation/excp/Exception.h"
#include "foundation/security/ContentScramble.h"
#include "foundation/security/PasswordStore.h"
#include "framework/graphics/PictureDecoding.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <vector>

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
        const llib::LString name(path.c_str());
        auto unpacked = llib::dxt::material::openContainer(name, llib::io::File(name), "ltx");
        if (unpacked.image) {
            const auto& image = *unpacked.image;
            if (image.width() <= 0 || image.height() <= 0 ||
                image.width() > platform::image::kMaxImageSide ||
                image.height() > platform::image::kMaxImageSide) {
                std::abort();
            }
            // Converted as a texture takes it: rows a little wider than the picture.
            const std::int32_t pitch = image.width() * 4 + 16;
            std::vector<std::uint32_t> rows(static_cast<std::size_t>(pitch / 4) * image.height());
            if (image.convertTo(rows.data(), pitch)) {
                platform::image::applyColourKey(rows.data(), pitch, image.width(), image.height(),
                                                rows.front());
            }
        }
    } catch (const llib::excp::Exception&) {
        // The container's own failures: short header, bad size, bad stream.
    }
    return 0;
}
