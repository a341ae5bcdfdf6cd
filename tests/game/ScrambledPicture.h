#pragma once

#include "platform/image/ImageDecoder.h"
#include "tests/support/TempDir.h"

#include <string>

namespace gametest {

// Writes `image` below the working directory as the game's scrambled
// picture container: a plain header (int32 0, byte 0, width, height and the
// PNG's size), then the PNG deflated with every byte XORed with the low byte
// of the content value. Makes the file's folders.
void writeScrambledPicture(const testsupport::TempDir& dir, const std::string& path,
                           const platform::image::DecodedImage& image);

} // namespace gametest
