// Our image decoding entry over any bytes: the size peek that refuses
// over-sized pictures, then the decoder.
#include "platform/image/ImageDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)platform::image::readImageHeader(data, size);
    const auto image = platform::image::decodeImage(data, size);
    if (image &&
        (image->width <= 0 || image->height <= 0 || image->width > platform::image::kMaxImageSide ||
         image->height > platform::image::kMaxImageSide ||
         image->pixels.size() !=
             static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height))) {
        std::abort();
    }
    return 0;
}
