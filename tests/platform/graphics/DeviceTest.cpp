/*
 * Exercises a software-rendered device, a variant of it that fails on request, the factories that
 * make devices, and saving a frame as PNG. Each test builds its own device or factory, so no state
 * passes between tests and their order does not matter. Drawing calls are judged by reading pixels
 * back from the back buffer, and failures by a null pointer, false or an error code.
 */
#include "platform/graphics/DeviceFactory.h"
#include "platform/graphics/FaultInjectingDevice.h"
#include "platform/graphics/PngWriter.h"
#include "platform/graphics/Sprite.h"
#include "tests/support/TempDir.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

namespace platform::gfx {
namespace {

TEST(SoftwareDevice, BackBufferIs800x600AndClearIsOpaque) {
    SoftwareDevice device;
    EXPECT_EQ(device.backBuffer().width(), 800);
    EXPECT_EQ(device.backBuffer().height(), 600);
    ASSERT_TRUE(device.clear(0x00123456u));
    // The clear colour had alpha 0x00 and reads back with 0xFF. (799, 599) is the last pixel, so
    // the clear must reach the far corner.
    EXPECT_EQ(device.backBuffer().pixel(799, 599), 0xFF123456u);
}

TEST(SoftwareDevice, TexturesRefuseBadSizes) {
    SoftwareDevice device;
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-1, 5}, {kMaxSurfaceSide + 1, 1}}) {
        EXPECT_EQ(device.createTexture(w, h), nullptr) << w << "x" << h;
        EXPECT_EQ(device.createImageSurface(w, h), nullptr) << w << "x" << h;
    }
    // The limit is inclusive: a side of kMaxSurfaceSide is accepted, one more is refused above.
    EXPECT_NE(device.createTexture(kMaxSurfaceSide, 1), nullptr);
}

TEST(SoftwareDevice, TextureLockKeepsContentsAndGivesThePitch) {
    SoftwareDevice device;
    device.setExtraTexturePitch(20);
    auto texture = device.createTexture(3, 2);
    ASSERT_NE(texture, nullptr);
    LockedRect lock = device.lockTexture(*texture);
    ASSERT_NE(lock.bits, nullptr);
    // Three texels take 12 bytes, yet a row is expected to span 16 before the extra 20, so 36 in
    // all. Rows must be stepped by the pitch, never by the width.
    EXPECT_EQ(lock.pitch, 16 + 20);
    // The pitch counts bytes, so the step to row 1 is made on a byte pointer; index 2 is then
    // texel (2, 1).
    reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::byte*>(lock.bits) + lock.pitch)[2] = 7;
    device.unlockTexture(*texture);
    // The same texel counted in 32-bit words: 36 / 4 + 2 = 11.
    EXPECT_EQ(device.lockTexture(*texture).bits[lock.pitch / 4 + 2], 7u);
    EXPECT_EQ(texture->pixel(2, 1), 7u);
}

TEST(SoftwareDevice, CopyRectsIsAllOrNothingAndOpaque) {
    SoftwareDevice device;
    ASSERT_TRUE(device.clear(0xFF0000FFu));
    auto surface = device.createImageSurface(800, 600);
    surface->fill(0x00FF0000u);
    EXPECT_TRUE(device.copyRects(*surface, {0, 0, 10, 10}, *device.getBackBuffer(), {0, 0}));
    EXPECT_EQ(device.backBuffer().pixel(9, 9), 0xFFFF0000u);
    // The rectangle's right and bottom edges are exclusive: 0 to 10 covers pixels 0 to 9.
    EXPECT_EQ(device.backBuffer().pixel(10, 10), 0xFF0000FFu);
    // Too big for the source, or for the target at that point: nothing at all.
    auto big = device.createImageSurface(801, 10);
    big->fill(0xFF00FF00u);
    EXPECT_FALSE(device.copyRects(*big, {0, 0, 801, 10}, *device.getBackBuffer(), {0, 0}));
    // 795 + 10 = 805 runs past the width of 800, and the copy is refused rather than clipped.
    EXPECT_FALSE(device.copyRects(*surface, {0, 0, 10, 10}, *device.getBackBuffer(), {795, 0}));
    EXPECT_FALSE(device.copyRects(*surface, {0, 0, 801, 10}, *device.getBackBuffer(), {0, 0}));
    EXPECT_EQ(device.backBuffer().pixel(0, 20), 0xFF0000FFu);
    // This pixel lies inside the target area of all three refused copies, so a clipped copy by any
    // of them would show here.
    EXPECT_EQ(device.backBuffer().pixel(797, 0), 0xFF0000FFu);
}

struct RecordingPresenter final : Presenter {
    int frames = 0;
    bool answer = true;
    bool present(const Surface&) override {
        ++frames;
        return answer;
    }
};

TEST(SoftwareDevice, PresentGoesThroughThePresenter) {
    SoftwareDevice device;
    EXPECT_TRUE(device.present());
    RecordingPresenter presenter;
    device.setPresenter(&presenter);
    EXPECT_TRUE(device.present());
    presenter.answer = false;
    EXPECT_FALSE(device.present());
    // The first present had no presenter and still succeeded; the refused one counts, since the
    // presenter counts before it answers.
    EXPECT_EQ(presenter.frames, 2);
    EXPECT_EQ(device.reset({true}), kResetOk);
}

TEST(FaultInjectingDevice, FailsOnRequestAndLogs) {
    FaultInjectingDevice device;
    device.failNext(DeviceOp::CreateTexture);
    EXPECT_EQ(device.createTexture(4, 4), nullptr);
    EXPECT_NE(device.createTexture(4, 4), nullptr);
    device.failAlways(DeviceOp::BeginScene);
    EXPECT_FALSE(device.beginScene());
    EXPECT_FALSE(device.beginScene());
    device.failAlways(DeviceOp::BeginScene, false);
    EXPECT_TRUE(device.beginScene());
    device.failNext(DeviceOp::Reset);
    device.setResetFailure(kErrNotAvailable);
    // failNext decides that the reset fails, setResetFailure which code it returns. The request is
    // then used up, so the next reset succeeds.
    EXPECT_EQ(device.reset({false}), kErrNotAvailable);
    EXPECT_EQ(device.reset({true}), kResetOk);
    EXPECT_TRUE(device.clear(0xFF112233u));
    // Each entry holds the operation, its argument (the colour for Clear, 0 or 1 for the Reset
    // flag) and whether it failed. Texture creation is absent from this list and is found through
    // calls() instead.
    const std::vector<DeviceCall> frame = {
        {DeviceOp::BeginScene, 0, true},  {DeviceOp::BeginScene, 0, true},
        {DeviceOp::BeginScene, 0, false}, {DeviceOp::Reset, 0, true},
        {DeviceOp::Reset, 1, false},      {DeviceOp::Clear, 0xFF112233u, false}};
    EXPECT_EQ(device.frameCalls(), frame);
    EXPECT_EQ(device.calls(DeviceOp::CreateTexture).size(), 2u);
}

TEST(FaultInjectingDevice, EveryFallibleCallCanFail) {
    FaultInjectingDevice device;
    for (DeviceOp op :
         {DeviceOp::Clear, DeviceOp::BeginScene, DeviceOp::Present, DeviceOp::GetBackBuffer,
          DeviceOp::CreateTexture, DeviceOp::LockTexture, DeviceOp::CreateImageSurface,
          DeviceOp::CreateVertexBuffer, DeviceOp::LockVertexBuffer, DeviceOp::CreateSprite}) {
        device.failAlways(op);
    }
    // Built directly, because the device's own creation calls are set to fail.
    Surface texture(2, 2);
    VertexBuffer buffer;
    EXPECT_FALSE(device.clear(0));
    EXPECT_FALSE(device.beginScene());
    EXPECT_FALSE(device.present());
    EXPECT_EQ(device.getBackBuffer(), nullptr);
    EXPECT_EQ(device.createTexture(2, 2), nullptr);
    EXPECT_EQ(device.lockTexture(texture).bits, nullptr);
    EXPECT_EQ(device.createImageSurface(2, 2), nullptr);
    EXPECT_EQ(device.createVertexBuffer(), nullptr);
    EXPECT_EQ(device.lockVertexBuffer(buffer), nullptr);
    EXPECT_EQ(device.createSprite(), nullptr);
}

TEST(DeviceFactory, RefusedKindsGiveNoDevice) {
    FaultInjectingDeviceFactory factory;
    factory.refuse(DeviceKind::HardwareVertexProcessing);
    EXPECT_EQ(factory.create(DeviceKind::HardwareVertexProcessing), nullptr);
    EXPECT_NE(factory.create(DeviceKind::SoftwareVertexProcessing), nullptr);
    // The refused attempt is counted too.
    EXPECT_EQ(factory.attempts().size(), 2u);
    EXPECT_NE(SoftwareDeviceFactory().create(DeviceKind::Reference), nullptr);
}

TEST(PngWriter, SavedFrameReadsBack) {
    testsupport::TempDir dir;
    SoftwareDevice device;
    ASSERT_TRUE(device.clear(0xFF204060u));
    device.getBackBuffer()->setPixel(3, 2, 0xFFFF0000u);
    const std::string path = (dir.path() / "frame.png").string();
    ASSERT_TRUE(savePng(device.backBuffer(), path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // The loaded pixel format depends on the image, so it is converted before pixels are read as
    // 32-bit ARGB words.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->w, 800);
    EXPECT_EQ(argb->h, 600);
    const auto* row2 = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::byte*>(argb->pixels) + 2 * argb->pitch);
    EXPECT_EQ(row2[3], 0xFFFF0000u);
    // The neighbour keeps the clear colour. Its red and blue differ, so swapped channels would
    // read 0xFF604020.
    EXPECT_EQ(row2[4], 0xFF204060u);
    // The conversion made a second surface, so both must be freed.
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
}

} // namespace
} // namespace platform::gfx
