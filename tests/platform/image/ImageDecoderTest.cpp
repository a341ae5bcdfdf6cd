#include "platform/image/ImageDecoder.h"

#include "platform/image/PngEncoder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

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
    const auto size = readImageHeader(png.data(), png.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->format, ImageFormat::Png);
    EXPECT_GT(size->width, kMaxImageSide);
    // A JPEG whose frame states 65535 x 65535.
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11,   8, 0xFF,
                                            0xFF, 0xFF, 0xFF, 1,    1, 0x11, 0};
    EXPECT_FALSE(decodeImage(jpeg.data(), jpeg.size()));
}

std::vector<std::uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Formats whose size is not checked before decoding are refused unread,
// small well-formed ones too (each of these decodes with SDL_image): a
// 40-byte PNM or a 150-byte SVG can claim a picture of gigabytes. So are a
// JPEG without a frame header and a PNG whose first chunk is not its IHDR.
TEST(ImageDecoder, FormatsWithoutACheckedSizeAreRefused) {
    auto png = encodePng(sample());
    png[12] = 'X'; // the IHDR's name
    const struct {
        const char* name;
        std::vector<std::uint8_t> data;
    } cases[] = {
        {"PPM", bytes(std::string("P6\n2 1\n255\n") + std::string("\xFF\0\0\0\xFF\0", 6))},
        {"PGM", bytes(std::string("P5\n1 1\n255\n\x80", 12))},
        {"XPM",
         bytes("/* XPM */\nstatic char * x[] = {\n\"1 1 1 1\",\n\"a c #FF0000\",\n\"a\"};\n")},
        {"SVG", bytes("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"2\">"
                      "<rect width=\"2\" height=\"2\" fill=\"red\"/></svg>")},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0,  0,
                 0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 'D',  1, 0, ';'}},
        {"TGA", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0x30, 0x20, 0x10}},
        {"JPEG without a frame", {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xD9, 0, 0}},
        {"PNG without IHDR first", png},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        EXPECT_FALSE(decodeImage(c.data.data(), c.data.size())) << c.name;
        dir.write("picture.tga", bytesOf(c.data));
        EXPECT_FALSE(decodeImageFile((dir.path() / "picture.tga").string())) << c.name;
    }
}

// Found by fuzzing: a 31-byte bitmap stating 7936 x 6223 pixels made the
// decoder allocate and clear 200 MB before finding its rows missing. A
// header claiming more pixels than its bytes can carry at its format's
// densest is refused unread; real pictures still decode.
TEST(ImageDecoder, PicturesClaimingMoreThanTheirBytesHoldAreRefused) {
    std::vector<std::uint8_t> fuzzed = {0x42, 0x4d, 0x0a, 0x5b, 0x46, 0x1a, 0x27, 0x00,
                                        0x02, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0x07, 0x44, 0x00, 0x1f, 0x00, 0x00, 0xb1, 0xe7,
                                        0xff, 0xff, 0x11, 0x56, 0x01, 0x00, 0x01};
    auto bigPng = encodePng(sample());
    bigPng[18] = 0x1F, bigPng[19] = 0x40; // 8000 wide
    bigPng[22] = 0x1F, bigPng[23] = 0x40; // 8000 high
    // A baseline JPEG frame of 4096 x 4096 cut off after its headers.
    std::vector<std::uint8_t> cutJpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0,    11, 8,    0x10, 0x00,
                                         0x10, 0x00, 1,    1,    0x11, 0,  0xFF, 0xD9};
    // An 8-bit run-length bitmap of 4096 x 4096 in 60 bytes.
    std::vector<std::uint8_t> rle(60, 0);
    rle[0] = 'B', rle[1] = 'M', rle[10] = 54, rle[14] = 40;
    rle[19] = 0x10, rle[23] = 0x10, rle[26] = 1, rle[28] = 8, rle[30] = 1;
    // An OS/2 header cut off before its depth.
    std::vector<std::uint8_t> os2 = {'B', 'M', 0, 0,  0, 0, 0, 0, 0, 0, 26,
                                     0,   0,   0, 12, 0, 0, 0, 3, 0, 2, 0};
    for (const std::vector<std::uint8_t>* picture : {&fuzzed, &bigPng, &cutJpeg, &rle, &os2}) {
        const auto header = readImageHeader(picture->data(), picture->size());
        ASSERT_TRUE(header);
        EXPECT_LE(header->width, kMaxImageSide);
        EXPECT_FALSE(holdsItsPixels(*header, picture->data(), picture->size()));
        EXPECT_FALSE(decodeImage(picture->data(), picture->size()));
    }
    const auto png = encodePng(sample());
    const std::vector<std::uint8_t> bmp = {
        'B',  'M',  62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0,    0,    40,   0,    0,    0,    2,    0, 0,
        0,    1,    0,  0, 0, 1, 0, 24, 0, 0, 0,  0, 0,    8,    0,    0,    0,    0x13, 0x0B, 0, 0,
        0x13, 0x0B, 0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 0x30, 0x20, 0x10, 0xFF, 0x00, 0x00, 0,    0};
    for (const std::vector<std::uint8_t>* picture : {&png, &bmp}) {
        const auto header = readImageHeader(picture->data(), picture->size());
        ASSERT_TRUE(header);
        EXPECT_TRUE(holdsItsPixels(*header, picture->data(), picture->size()));
        EXPECT_TRUE(decodeImage(picture->data(), picture->size()));
    }
}

// An OS/2 bitmap states its size in 16 bits: read as such, not refused.
TEST(ImageDecoder, ReadsBothBitmapHeaderLayouts) {
    const std::vector<std::uint8_t> os2 = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0,  0,
                                           0,   12,  0, 0, 0, 3, 0, 2, 0, 1, 0,  24, 0};
    const auto small = readImageHeader(os2.data(), os2.size());
    ASSERT_TRUE(small);
    EXPECT_EQ(small->format, ImageFormat::Bmp);
    EXPECT_EQ(small->width, 3);
    EXPECT_EQ(small->height, 2);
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
    ASSERT_TRUE(readImageHeader(png.data(), png.size()));
    const std::size_t idat = 33; // signature, then the 25-byte IHDR chunk
    ASSERT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
    png[idat] = 0x56, png[idat + 1] = 0x00, png[idat + 2] = 0x04, png[idat + 3] = 0xEA;
    EXPECT_FALSE(readImageHeader(png.data(), png.size()));
    EXPECT_FALSE(decodeImage(png.data(), png.size()));
}

TEST(ImageDecoder, PeeksJpegFrameSize) {
    // SOI, an APP0 segment of length 4, then SOF0 with height 200, width 256.
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0,
                                            11,   8,    0,    200,  1, 0, 1, 1, 0x11, 0};
    const auto size = readImageHeader(jpeg.data(), jpeg.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->format, ImageFormat::Jpeg);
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

// A PNG of 8-bit samples written by hand: colour type 3 (palette) or 2
// (RGB), with an optional tRNS chunk.
std::vector<std::uint8_t> handPng(std::int32_t w, std::int32_t h, int colourType,
                                  const std::vector<std::uint8_t>& samples,
                                  const std::vector<std::uint8_t>& palette,
                                  const std::vector<std::uint8_t>& trns) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        const auto n = static_cast<std::uint32_t>(data.size());
        for (int shift : {24, 16, 8, 0}) {
            out.push_back(static_cast<std::uint8_t>(n >> shift));
        }
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        const uLong crc = crc32(0, body.data(), static_cast<uInt>(body.size()));
        for (int shift : {24, 16, 8, 0}) {
            out.push_back(static_cast<std::uint8_t>(crc >> shift));
        }
    };
    chunk("IHDR", {0, 0, 0, static_cast<std::uint8_t>(w), 0, 0, 0, static_cast<std::uint8_t>(h), 8,
                   static_cast<std::uint8_t>(colourType), 0, 0, 0});
    if (!palette.empty()) {
        chunk("PLTE", palette);
    }
    if (!trns.empty()) {
        chunk("tRNS", trns);
    }
    const std::size_t rowBytes = samples.size() / h;
    std::vector<std::uint8_t> raw;
    for (std::int32_t y = 0; y < h; ++y) {
        raw.push_back(0); // no filter
        raw.insert(raw.end(), samples.begin() + y * rowBytes, samples.begin() + (y + 1) * rowBytes);
    }
    uLongf packed = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> idat(packed);
    EXPECT_EQ(compress(idat.data(), &packed, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    idat.resize(packed);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return out;
}

// Every kind of picture converts straight into rows wider than the picture
// (a texture's pitch): each row lands at its own pitch and the bytes beyond
// the picture's width are left alone. Plain pixels and keyed or paletted
// ones take different ways there.
TEST(ImageDecoder, ConvertsIntoRowsOfAnyPitch) {
    const std::vector<std::uint8_t> bmp = {
        'B',  'M',  62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0,    0,    40,   0,    0,    0,    2,    0, 0,
        0,    1,    0,  0, 0, 1, 0, 24, 0, 0, 0,  0, 0,    8,    0,    0,    0,    0x13, 0x0B, 0, 0,
        0x13, 0x0B, 0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 0x30, 0x20, 0x10, 0xFF, 0x00, 0x00, 0,    0};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::int32_t width;
        std::vector<std::uint32_t> pixels; // alpha 0 stands for any see-through pixel
    };
    const std::vector<Case> cases = {
        {"RGBA PNG", encodePng(sample()), 3, sample().pixels},
        {"24-bit BMP", bmp, 2, {0xFF102030u, 0xFF0000FFu}},
        {"paletted PNG, one keyed entry",
         handPng(3, 2, 3, {0, 1, 2, 2, 1, 0}, {0x10, 0x20, 0x30, 0xFF, 0, 0, 0, 0xFF, 0}, {255, 0}),
         3,
         {0xFF102030u, 0, 0xFF00FF00u, 0xFF00FF00u, 0, 0xFF102030u}},
        {"RGB PNG with a keyed colour",
         handPng(2, 2, 2, {1, 2, 3, 9, 8, 7, 9, 8, 7, 1, 2, 3}, {}, {0, 9, 0, 8, 0, 7}),
         2,
         {0xFF010203u, 0, 0, 0xFF010203u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto opened = openImage(c.file.data(), c.file.size());
        ASSERT_TRUE(opened);
        ASSERT_EQ(opened->width(), c.width);
        const std::int32_t height = static_cast<std::int32_t>(c.pixels.size()) / c.width;
        ASSERT_EQ(opened->height(), height);
        const std::int32_t stride = c.width + 3; // in pixels
        std::vector<std::uint32_t> rows(static_cast<std::size_t>(stride) * height, 0xDEADBEEFu);
        ASSERT_TRUE(opened->convertTo(rows.data(), stride * 4));
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < stride; ++x) {
                const std::uint32_t got = rows[static_cast<std::size_t>(y) * stride + x];
                if (x >= c.width) {
                    EXPECT_EQ(got, 0xDEADBEEFu) << "beyond row " << y;
                    continue;
                }
                const std::uint32_t want = c.pixels[static_cast<std::size_t>(y) * c.width + x];
                if (want == 0) {
                    EXPECT_EQ(got >> 24, 0u) << x << "," << y;
                } else {
                    EXPECT_EQ(got, want) << x << "," << y;
                }
            }
        }
        // The picture's own copy says the same.
        const auto decoded = decodeImage(c.file.data(), c.file.size());
        ASSERT_TRUE(decoded);
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < c.width; ++x) {
                EXPECT_EQ(decoded->pixel(x, y), rows[static_cast<std::size_t>(y) * stride + x]);
            }
        }
        EXPECT_FALSE(opened->convertTo(rows.data(), c.width * 4 - 4))
            << "pitch narrower than a row";
    }
}

} // namespace
} // namespace platform::image
