#include "platform/image/ImageDecoder.h"

#include "platform/image/PngEncoder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace platform::image {
namespace {

DecodedImage sample() {
    DecodedImage image{
        3, 2, {0xFFFF00FFu, 0x80102030u, 0x00000000u, 0xFE00FF00u, 0xFFFF00FFu, 0xFF0000FFu}};
    return image;
}

std::string bytesOf(const std::vector<std::uint8_t>& v) {
    return {v.begin(), v.end()};
}

TEST(ImageDecoder, PngRoundTripKeepsEveryPixel) {
    const auto png = encodePng(sample());
    ASSERT_FALSE(png.empty());
    const auto decoded = decodeImage(png.data(), png.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->pixels, sample().pixels);
}

// A 2x1 24-bit BMP, written by hand: formats without alpha come out opaque.
TEST(ImageDecoder, BmpWithoutAlphaIsOpaque) {
    std::vector<std::uint8_t> bmp = {
        'B',  'M',  62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0,    0,    40,   0,    0,    0,    2,    0, 0,
        0,    1,    0,  0, 0, 1, 0, 24, 0, 0, 0,  0, 0,    8,    0,    0,    0,    0x13, 0x0B, 0, 0,
        0x13, 0x0B, 0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 0x30, 0x20, 0x10, 0xFF, 0x00, 0x00, 0,    0};
    const auto decoded = decodeImage(bmp.data(), bmp.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, (std::vector<std::uint32_t>{0xFF102030u, 0xFF0000FFu}));
}

TEST(ImageDecoder, GarbageAndTruncatedInputGiveNothing) {
    const auto png = encodePng(sample());
    const std::vector<std::uint8_t> garbage(100, 0x5A);
    EXPECT_FALSE(decodeImage(garbage.data(), garbage.size()));
    EXPECT_FALSE(decodeImage(png.data(), png.size() / 2));
    EXPECT_FALSE(decodeImage(png.data(), 0));
    EXPECT_FALSE(decodeImage(nullptr, 10));
}

// A header that claims a huge picture is refused before anything is
// allocated for it.
TEST(ImageDecoder, OversizedHeadersAreRefused) {
    auto png = encodePng(sample());
    png[16] = 0x00, png[17] = 0x01, png[18] = 0x00, png[19] = 0x00; // width 65536
    EXPECT_FALSE(decodeImage(png.data(), png.size()));
    const auto size = peekImageSize(png.data(), png.size(), false);
    ASSERT_TRUE(size);
    EXPECT_GT(size->width, kMaxImageSide);
    const std::vector<std::uint8_t> gif = {'G',  'I',  'F',  '8', '9', 'a', 0xFF,
                                           0xFF, 0xFF, 0xFF, 0,   0,   0};
    EXPECT_FALSE(decodeImage(gif.data(), gif.size()));
}

// Found by fuzzing: a GIMP XCF header made SDL_image allocate 2 GB by the
// size it states. Formats whose size is not checked before decoding (XCF,
// PNM, PCX, ...) are refused, even when they are well formed.
TEST(ImageDecoder, FormatsWithoutASizeCheckAreRefused) {
    const std::string pnm = "P6\n1 1\n255\n\x10\x20\x30";
    EXPECT_FALSE(decodeImage(reinterpret_cast<const std::uint8_t*>(pnm.data()), pnm.size()));
    std::string xcf("gimp xcf file\0\x00\x01\x00\x00\x00\x01\x00\x00\0\0\0\0", 26);
    xcf.append(64, '\0');
    EXPECT_FALSE(decodeImage(reinterpret_cast<const std::uint8_t*>(xcf.data()), xcf.size()));
}

// Found by fuzzing: libpng never returned from a PNG whose IDAT claims more
// bytes than the file holds. Such a file is refused before it is decoded.
TEST(ImageDecoder, PngChunkLongerThanTheFileIsRefused) {
    auto png = encodePng(sample());
    ASSERT_TRUE(peekImageSize(png.data(), png.size(), false));
    const std::size_t idat = 33; // signature, then the 25-byte IHDR chunk
    ASSERT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
    png[idat] = 0x56, png[idat + 1] = 0x00, png[idat + 2] = 0x04, png[idat + 3] = 0xEA;
    EXPECT_FALSE(peekImageSize(png.data(), png.size(), false));
    EXPECT_FALSE(decodeImage(png.data(), png.size()));
}

TEST(ImageDecoder, PeeksJpegFrameSize) {
    // SOI, an APP0 segment of length 4, then SOF0 with height 200, width 256.
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0,
                                            11,   8,    0,    200,  1, 0, 1, 1, 0x11, 0};
    const auto size = peekImageSize(jpeg.data(), jpeg.size(), false);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 256);
    EXPECT_EQ(size->height, 200);
}

TEST(ImageDecoder, DecodesFilesAndRefusesMissingOnes) {
    testsupport::TempDir dir;
    dir.write("a.png", bytesOf(encodePng(sample())));
    const auto decoded = decodeImageFile((dir.path() / "a.png").string());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixel(1, 0), 0x80102030u);
    EXPECT_FALSE(decodeImageFile((dir.path() / "missing.png").string()));
    dir.write("empty.png", "");
    EXPECT_FALSE(decodeImageFile((dir.path() / "empty.png").string()));
}

TEST(ImageDecoder, ColourKeyMatchesExactArgbOnly) {
    DecodedImage image = sample();
    applyColourKey(image, 0xFFFF00FFu);
    EXPECT_EQ(image.pixels,
              (std::vector<std::uint32_t>{0, 0x80102030u, 0, 0xFE00FF00u, 0, 0xFF0000FFu}));
    DecodedImage untouched = sample();
    applyColourKey(untouched, 0);
    EXPECT_EQ(untouched.pixels, sample().pixels);
}

} // namespace
} // namespace platform::image
