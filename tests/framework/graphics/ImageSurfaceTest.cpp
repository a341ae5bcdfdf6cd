/*
 * Writes small picture files to a temporary directory and checks what ImageSurface::read makes of
 * them: an opaque surface, or an exception with a fixed text. An .lsf container is unscrambled
 * with the key stored under "lsf" and takes its size from the container's header, while a plain
 * picture file takes its own. The fixture stores that key before each test, and the device injects
 * the failures that no file can cause.
 */
#include "framework/graphics/ImageSurface.h"

#include "foundation/excp/Exception.h"
#include "foundation/security/PasswordStore.h"
#include "platform/graphics/FaultInjectingDevice.h"
#include "tests/framework/graphics/GraphicsFixtures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace llib::dxt::material {
namespace {

using platform::gfx::DeviceOp;
using testsupport::container;
using testsupport::pngOf;

constexpr std::uint8_t kKey = 0x77;

class ImageSurfaceRead : public ::testing::Test {
protected:
    void SetUp() override { security::PasswordStore::put("lsf", kKey); }
    // The store is reached through static calls and outlives the fixture, so the entry is reset
    // for tests that follow.
    void TearDown() override { security::PasswordStore::put("lsf", 0); }
    // Returns the message of whatever read throws, or a marker text that equals none of the
    // expected messages.
    LString failure(const char16_t* path) {
        ImageSurface s;
        try {
            ImageSurface::read(&device, path, s);
        } catch (const excp::Exception& e) {
            return e.getMessage();
        }
        return u"(nothing thrown)";
    }
    testsupport::TempDir dir;
    platform::gfx::FaultInjectingDevice device;
    // Half-transparent red: the surface keeps the colour, not the alpha.
    const std::string small = pngOf(640, 480, [](int, int) { return 0x80FF0000u; });
};

TEST_F(ImageSurfaceRead, LsfTakesTheHeaderSizeAndPadsWithBlack) {
    dir.write("screen.lsf", container(small, kKey, 800, 600));
    ImageSurface s;
    ASSERT_TRUE(ImageSurface::read(&device, u"screen.lsf", s));
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.surface->width(), 800);
    // (639, 479) is the picture's last pixel; the next two checks take the first column and the
    // first row beyond it.
    EXPECT_EQ(s.surface->pixel(639, 479), 0xFFFF0000u);
    EXPECT_EQ(s.surface->pixel(640, 0), 0xFF000000u);
    EXPECT_EQ(s.surface->pixel(0, 480), 0xFF000000u);
    // A header smaller than the picture cuts it.
    dir.write("cut.lsf", container(small, kKey, 100, 50));
    // The same object is read into again, and the second picture replaces the 800x600 surface.
    ASSERT_TRUE(ImageSurface::read(&device, u"cut.lsf", s));
    EXPECT_EQ(s.surface->width(), 100);
    EXPECT_EQ(s.surface->pixel(99, 49), 0xFFFF0000u);
}

TEST_F(ImageSurfaceRead, PlainFileTakesItsOwnSize) {
    dir.write("screen.png", small);
    ImageSurface s;
    ASSERT_TRUE(ImageSurface::read(&device, u"screen.png", s));
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 480);
}

// A picture of the surface's own size lands in it whole, row by row at the
// surface's pitch (641 pixels do not fill a row of it), every pixel made
// opaque; so does a plain file.
TEST_F(ImageSurfaceRead, APictureOfTheSurfacesSizeLandsWholeAndOpaque) {
    // Alpha varies from pixel to pixel, so a copied alpha would show. x runs up to 640 and spills
    // from green into red (640 << 8 is 0x028000), which keeps the columns distinct.
    const auto value = [](int x, int y) {
        return static_cast<std::uint32_t>((x * 7 + y * 131) & 0xFF) << 24 |
               static_cast<std::uint32_t>(x) << 8 | static_cast<std::uint32_t>(y);
    };
    const std::string picture = pngOf(641, 3, value);
    dir.write("exact.lsf", container(picture, kKey, 641, 3));
    dir.write("exact.png", picture);
    for (const char16_t* path : {u"exact.lsf", u"exact.png"}) {
        ImageSurface s;
        ASSERT_TRUE(ImageSurface::read(&device, path, s));
        ASSERT_EQ(s.surface->width(), 641);
        // Guards the test itself: without padding behind the 2564 bytes of a row, a copy that
        // ignored the pitch would pass.
        ASSERT_GT(s.surface->pitch(), 641 * 4);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 641; ++x) {
                ASSERT_EQ(s.surface->pixel(x, y), value(x, y) | 0xFF000000u) << x << "," << y;
            }
        }
    }
}

TEST_F(ImageSurfaceRead, FailuresRaiseTheirTexts) {
    // In the first three files the picture is valid and only the header's size is unusable, so
    // creating the surface fails. The junk container inflates correctly and fails later, in
    // decoding, with a text that names the file.
    dir.write("zero.lsf", container(small, kKey, 0, 600));
    dir.write("huge.lsf", container(small, kKey, 9000, 600));
    dir.write("negative.lsf", container(small, kKey, 800, -600));
    dir.write("junk.lsf", container("junk", kKey, 800, 600));
    dir.write("junk.png", "junk");
    dir.write("screen.png", small);
    EXPECT_EQ(failure(u"zero.lsf"), LString(u"Surface作成失敗。"));
    EXPECT_EQ(failure(u"huge.lsf"), LString(u"Surface作成失敗。"));
    EXPECT_EQ(failure(u"negative.lsf"), LString(u"Surface作成失敗。"));
    EXPECT_EQ(failure(u"junk.lsf"), LString(u"画像の読込みに失敗しました。：junk.lsf"));
    EXPECT_EQ(failure(u"junk.png"), LString(u"画像の読込みに失敗しました。：junk.png"));
    EXPECT_EQ(failure(u"missing.lsf"),
              excp::FileNotFoundException::forPath(u"missing.lsf").getMessage());
    // Each armed failure is used up by one call, so the next read of the same valid file gets as
    // far as creating the surface.
    device.failNext(DeviceOp::GetBackBuffer);
    EXPECT_EQ(failure(u"screen.png"), LString(u"バックバッファ取得失敗。"));
    device.failNext(DeviceOp::CreateImageSurface);
    EXPECT_EQ(failure(u"screen.png"), LString(u"Surface作成失敗。"));
}

} // namespace
} // namespace llib::dxt::material
