/*
 * Checks how Texture loads pictures from scrambled containers and plain files: the pixels, the
 * cell grid and frame count, the colour key, the sharing of one picture between textures, and the
 * exception each failure raises. Before each test the fixture stores the keys and writes
 * sheet.ltx, a 256x128 sheet whose eight cells hold their own numbers, so one pixel tells which
 * cell it came from. Failures come either from damaged files or from device calls armed with
 * failNext. Such a failure hits the next matching call, so it is armed right before the load it is
 * meant for.
 */
#include "foundation/excp/Exception.h"
#include "foundation/security/PasswordStore.h"
#include "framework/graphics/Texture.h"
#include "platform/graphics/FaultInjectingDevice.h"
#include "platform/image/ImageDecoder.h"
#include "tests/framework/graphics/GraphicsFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace llib::dxt::material {
namespace {

using platform::gfx::DeviceOp;
using testsupport::container;
using testsupport::pngOf;

constexpr std::uint8_t kKey = 0x3C;
// Colour 0 stands for "no colour key" in the read calls below.
const awt::Color kNoKey(0u);

// Cell sheet: 256x128, 4x2 cells of 64x64, each cell's pixels = its number.
std::string cellSheet() {
    return pngOf(256, 128,
                 [](int x, int y) { return 0xFF000000u | std::uint32_t(y / 64 * 4 + x / 64); });
}

class TextureRead : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the low byte of the stored value takes part in the scrambling: the containers are
        // XORed with kKey alone, so a read that used the upper bytes would fail.
        security::PasswordStore::put("ltx", 0x12345600 | kKey);
        security::PasswordStore::put("lsf", 0x12345600 | kKey);
        dir.write("sheet.ltx", container(cellSheet(), kKey));
    }
    void TearDown() override {
        security::PasswordStore::put("ltx", 0);
        security::PasswordStore::put("lsf", 0);
    }
    // Catches only the type asked for. Another exception escapes and fails the test, so the type
    // is checked along with the text; the marker is returned when nothing was thrown.
    template <typename Exception>
    LString messageOf(const char16_t* path, const awt::Color& key = awt::Color(0u)) {
        Texture t;
        try {
            t.read(&device, path, key);
        } catch (const Exception& e) {
            return e.getMessage();
        }
        return u"(nothing thrown)";
    }
    testsupport::TempDir dir;
    platform::gfx::FaultInjectingDevice device;
};

TEST_F(TextureRead, ReadsAContainerWhole) {
    Texture t;
    ASSERT_TRUE(t.read(&device, u"sheet.ltx", kNoKey));
    EXPECT_EQ(t.width, 256);
    EXPECT_EQ(t.height, 128);
    EXPECT_EQ(t.cellWidth, 256);
    // A plain read sets up no animation: the count is -1 and the one cell is the whole picture.
    EXPECT_EQ(t.frameCount, -1);
    // Column 200 / 64 = 3 and row 100 / 64 = 1 make cell 1 x 4 + 3 = 7.
    EXPECT_EQ(t.texture->pixel(200, 100), 0xFF000007u);
    ASSERT_NE(t.vertexBuffer, nullptr);
    EXPECT_FLOAT_EQ(t.vertexBuffer->vertices[3].x, 256);
}

TEST_F(TextureRead, ReadsPlainFilesAndUpperCaseExtensionsAsPlain) {
    dir.write("plain.png", cellSheet());
    Texture t;
    ASSERT_TRUE(t.read(&device, u"plain.png", kNoKey));
    EXPECT_EQ(t.texture->pixel(70, 10), 0xFF000001u);
    // "X.LTX" is not a container: the scrambled bytes go to the decoder as they are.
    dir.write("X.LTX", container(cellSheet(), kKey));
    EXPECT_EQ(messageOf<excp::IOException>(u"X.LTX"),
              LString(u"画像の読込みに失敗しました。：X.LTX"));
    dir.write("broken.png", "not a picture at all");
    EXPECT_EQ(messageOf<excp::IOException>(u"broken.png"),
              LString(u"画像の読込みに失敗しました。：broken.png"));
}

TEST_F(TextureRead, BadContainersRaiseTheirErrors) {
    const std::string sheet = cellSheet();
    // Each file breaks at a later or different step. The wrong key turns the deflated data into
    // noise, and small.ltx declares 100 bytes for a larger payload. The header takes 4 + 1 + 3 x 4
    // = 17 bytes, so ten.ltx ends inside it and header.ltx ends right after it, with no body. The
    // last file unpacks correctly, but its content is no picture.
    dir.write("wrongkey.ltx", container(sheet, kKey ^ 0x55));
    dir.write("small.ltx", container(sheet, kKey, 0, 0, 100));
    dir.write("ten.ltx", std::string(10, '\0'));
    dir.write("header.ltx", std::string(17, '\0'));
    dir.write("notpicture.ltx", container("plain words, not a picture", kKey));
    EXPECT_EQ(messageOf<excp::IOException>(u"wrongkey.ltx"),
              LString(u"Z_DATA_ERRORが発生しました。"));
    EXPECT_EQ(messageOf<excp::IOException>(u"small.ltx"), LString(u"Z_BUF_ERRORが発生しました。"));
    EXPECT_EQ(messageOf<excp::Exception>(u"ten.ltx"), excp::IOException().getMessage());
    EXPECT_EQ(messageOf<excp::Exception>(u"header.ltx"), excp::EOFException().getMessage());
    EXPECT_EQ(messageOf<excp::IOException>(u"notpicture.ltx"),
              LString(u"画像の読込みに失敗しました。：notpicture.ltx"));
}

// A container is read whole before it is inflated: past the plain
// pictures' bound it is refused as a plain picture that large is, before a
// byte of it is read (not read into memory to fail in the inflation, nor,
// past 4 GiB, read as its first bytes).
TEST_F(TextureRead, ContainersPastThePictureBoundAreRefusedUnread) {
    const std::string sheet = container(cellSheet(), kKey);
    // The last size is chosen for 32-bit arithmetic: 4 GiB plus the sheet's length, cut to 32
    // bits, is exactly the sheet's length, and the valid container in the file would load.
    for (const std::uint64_t size :
         {platform::image::kMaxPictureFileBytes + 1, std::uint64_t{2} << 30,
          (std::uint64_t{4} << 30) + sheet.size()}) {
        SCOPED_TRACE(size);
        if (!dir.writeSparse("huge.ltx", size, sheet)) {
            // The skip leaves the whole test, so the larger sizes after this one are not tried
            // either.
            GTEST_SKIP() << "the file system makes no sparse file of " << size << " bytes";
        }
        EXPECT_EQ(messageOf<excp::IOException>(u"huge.ltx"),
                  LString(u"画像の読込みに失敗しました。：huge.ltx"));
    }
}

TEST_F(TextureRead, MissingFileKeepsTheOldPicture) {
    Texture t;
    ASSERT_TRUE(t.read(&device, u"sheet.ltx", kNoKey));
    // The missing file is noticed before the texture is changed, so the earlier picture stays
    // usable.
    EXPECT_THROW(t.read(&device, u"missing.ltx", kNoKey), excp::FileNotFoundException);
    EXPECT_EQ(t.width, 256);
    EXPECT_NE(t.texture, nullptr);
    EXPECT_EQ(messageOf<excp::FileNotFoundException>(u"missing.ltx"),
              excp::FileNotFoundException::forPath(u"missing.ltx").getMessage());
}

TEST_F(TextureRead, DeviceFailureDuringALoadIsALoadFailure) {
    // A device failure during the load gives the same text as an undecodable file. Each armed
    // failure is used up by one load, and the second one lets the texture be created but not
    // locked.
    device.failNext(DeviceOp::CreateTexture);
    EXPECT_EQ(messageOf<excp::IOException>(u"sheet.ltx"),
              LString(u"画像の読込みに失敗しました。：sheet.ltx"));
    device.failNext(DeviceOp::LockTexture);
    EXPECT_EQ(messageOf<excp::IOException>(u"sheet.ltx"),
              LString(u"画像の読込みに失敗しました。：sheet.ltx"));
}

// The sheet holds 256 / 64 x 128 / 64 = 8 cells. A count of 0 is raised to 1 and 20 is cut to 8,
// but -1 passes unchanged because it means no animation.
TEST_F(TextureRead, AnimationGridClamps) {
    const struct {
        std::int32_t count;
        std::int32_t expected;
    } cases[] = {{0, 1}, {20, 8}, {5, 5}, {-1, -1}};
    for (const auto& c : cases) {
        Texture t;
        ASSERT_TRUE(t.readAnimation(&device, u"sheet.ltx", 64, 64, c.count, kNoKey));
        EXPECT_EQ(t.frameCount, c.expected) << c.count;
        EXPECT_EQ(t.columns, 4);
        EXPECT_EQ(t.rows, 2);
        EXPECT_EQ(t.cellWidth, 64);
    }
    Texture whole;
    whole.readAnimation(&device, u"sheet.ltx", 64, 64, -1, kNoKey);
    // With a count of -1 the source rectangle is the whole picture, although 64x64 cells were
    // asked for.
    EXPECT_EQ(whole.getSourceRect().right, 256);
}

TEST_F(TextureRead, DividedGridCountsWholeCells) {
    dir.write("wide.ltx", container(pngOf(256, 200, [](int, int) { return 0xFF000000u; }), kKey));
    Texture t;
    ASSERT_TRUE(t.readDivided(&device, u"wide.ltx", kNoKey));
    // The counts fit a default cell of 128x128: 256 / 128 = 2 columns and 200 / 128 = 1 row, where
    // the remaining 72 pixel rows make no cell.
    EXPECT_EQ(t.columns, 2);
    EXPECT_EQ(t.rows, 1);
    EXPECT_EQ(t.frameCount, 2);
}

TEST_F(TextureRead, EmptyGridsAreRefused) {
    Texture t;
    // Besides zero and negative sides, a cell larger than the sheet is refused: 300 > 256 leaves
    // no column and 129 > 128 no row.
    for (auto [w, h] : {std::pair{0, 64}, {64, 0}, {-4, 64}, {300, 64}, {64, 129}}) {
        EXPECT_THROW(t.readAnimation(&device, u"sheet.ltx", w, h, 4, kNoKey),
                     excp::IllegalArgumentException)
            << w << "x" << h;
        EXPECT_THROW(t.readDivided(&device, u"sheet.ltx", w, h, kNoKey),
                     excp::IllegalArgumentException)
            << w << "x" << h;
    }
}

TEST_F(TextureRead, ColourKeyAndAutoSeeThrough) {
    // Top-left opaque magenta; inside, more opaque magenta and a magenta
    // with alpha 254 that must survive.
    dir.write("keyed.ltx", container(pngOf(4, 2,
                                           [](int x, int y) {
                                               // By the checkerboard rule below, (3, 1) would be
                                               // the key colour too. It gets alpha 254 to show that
                                               // the key is compared with all four channels, not
                                               // just the colour.
                                               if (x == 3 && y == 1)
                                                   return 0xFEFF00FFu;
                                               return (x + y) % 2 == 0 ? 0xFFFF00FFu : 0xFF102030u;
                                           }),
                                     kKey));
    Texture t;
    // The key is taken from the top-left pixel, and matching pixels become 0, transparent black.
    ASSERT_TRUE(t.readAutoSeeThrough(&device, u"keyed.ltx"));
    EXPECT_EQ(t.texture->pixel(0, 0), 0u);
    EXPECT_EQ(t.texture->pixel(1, 1), 0u);
    EXPECT_EQ(t.texture->pixel(1, 0), 0xFF102030u);
    EXPECT_EQ(t.texture->pixel(3, 1), 0xFEFF00FFu);
    EXPECT_EQ(Texture::getSeeThroughColor(&device, u"keyed.ltx"), 0xFFFF00FFu);
    // A given key works the same way.
    Texture k;
    k.read(&device, u"keyed.ltx", awt::Color(0x10, 0x20, 0x30, 0xFF));
    EXPECT_EQ(k.texture->pixel(1, 0), 0u);
    EXPECT_EQ(k.texture->pixel(0, 0), 0xFFFF00FFu);
    // A transparent-black top-left pixel means no key.
    dir.write("nokey.ltx",
              container(pngOf(2, 1, [](int x, int) { return x == 0 ? 0u : 0xFFFF00FFu; }), kKey));
    Texture n;
    // The top-left pixel is 0, the value for "no key", so the magenta neighbour stays.
    n.readAutoSeeThrough(&device, u"nokey.ltx", 1, 1, 2);
    EXPECT_EQ(n.texture->pixel(1, 0), 0xFFFF00FFu);
    EXPECT_EQ(n.frameCount, 2);
}

// The picture goes straight into the texture's memory: a pitch wider than
// the row neither skews it nor lets the colour key reach past a row.
TEST_F(TextureRead, APictureLandsAtTheTexturesPitchWithItsKey) {
    // The key colour fills the last column, right beside the padding, where a key pass that ran by
    // the wrong width would go astray.
    const auto value = [](int x, int y) {
        return x == 2 ? 0xFF00FF00u : 0xFF000000u | static_cast<std::uint32_t>(x << 8 | y);
    };
    dir.write("wide.ltx", container(pngOf(3, 4, value), kKey));
    // Must be set before the read, which creates the texture. A row then takes at least 3 x 4 + 24
    // = 36 bytes.
    device.setExtraTexturePitch(24);
    Texture t;
    ASSERT_TRUE(t.read(&device, u"wide.ltx", awt::Color(0x00, 0xFF, 0x00, 0xFF)));
    ASSERT_GE(t.texture->pitch(), 3 * 4 + 24);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(t.texture->pixel(x, y), x == 2 ? 0u : value(x, y)) << x << "," << y;
        }
    }
}

// A texture that shares another's picture is what a read of the same file
// would have made, and it keeps drawing the picture after the texture it
// came from is gone.
TEST_F(TextureRead, ASharedPictureIsAReadOfItAndOutlivesItsSource) {
    // Held by pointer so that it can be destroyed in the middle of the test.
    auto source = std::make_unique<Texture>();
    ASSERT_TRUE(source->read(&device, u"sheet.ltx", kNoKey));
    Texture read;
    ASSERT_TRUE(read.read(&device, u"sheet.ltx", kNoKey));
    Texture shared;
    // Alpha, flip and a 64x64 grid are set first, so the checks below show that sharePicture
    // resets them to what a fresh read gives.
    shared.setAlpha(7);
    shared.setFlip(false, true);
    ASSERT_TRUE(shared.readDivided(&device, u"sheet.ltx", 64, 64, kNoKey));
    ASSERT_TRUE(shared.sharePicture(&device, *source));
    EXPECT_EQ(shared.texture, source->texture) << "one copy of the pixels";
    EXPECT_EQ(shared.width, read.width);
    EXPECT_EQ(shared.height, read.height);
    EXPECT_EQ(shared.cellWidth, read.cellWidth);
    EXPECT_EQ(shared.cellHeight, read.cellHeight);
    EXPECT_EQ(shared.frameCount, -1);
    EXPECT_EQ(shared.columns, 0);
    EXPECT_EQ(shared.alpha, 255);
    EXPECT_FALSE(shared.flipHorizontal);
    ASSERT_NE(shared.vertexBuffer, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(shared.vertexBuffer->vertices[i].x, read.vertexBuffer->vertices[i].x);
        EXPECT_FLOAT_EQ(shared.vertexBuffer->vertices[i].y, read.vertexBuffer->vertices[i].y);
        EXPECT_FLOAT_EQ(shared.vertexBuffer->vertices[i].u, read.vertexBuffer->vertices[i].u);
        EXPECT_FLOAT_EQ(shared.vertexBuffer->vertices[i].v, read.vertexBuffer->vertices[i].v);
    }
    // From here on only the sharing texture keeps the picture alive; drawing it proves that it
    // holds its own reference.
    source.reset();
    device.drawCell(*shared.texture, shared.getSourceRect(), {0, 0}, 0xFFFFFFFFu);
    EXPECT_EQ(device.backBuffer().pixel(200, 100), 0xFF000007u);
    EXPECT_EQ(device.backBuffer().pixel(10, 10), 0xFF000000u);
    // Nothing to share: the texture stays as it is.
    const Texture empty;
    // Sharing from a texture without a picture returns false and must not drop the picture already
    // held.
    EXPECT_FALSE(shared.sharePicture(&device, empty));
    EXPECT_NE(shared.texture, nullptr);
    EXPECT_EQ(shared.width, 256);
}

TEST_F(TextureRead, SeeThroughLockFailureRaisesItsText) {
    // The first lock fills the probe texture, the second reads its top-left pixel.
    device.failNext(DeviceOp::LockTexture, 1, 1);
    try {
        Texture::getSeeThroughColor(&device, u"sheet.ltx");
        ADD_FAILURE() << "no exception";
    } catch (const excp::IOException& e) {
        EXPECT_EQ(e.getMessage(), LString(u"テクスチャの作成(LockRect)に失敗しました。"));
    }
    // The log counts the failed lock as well, so two entries show that the failure hit the second
    // lock and nothing was tried after it.
    EXPECT_EQ(device.calls(DeviceOp::LockTexture).size(), 2u);
}

} // namespace
} // namespace llib::dxt::material
