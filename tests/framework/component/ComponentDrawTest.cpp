/*
 * Draws components through a software device and judges them by one pixel of the back buffer.
 * Small two-colored pictures, written to a temporary directory, make the chosen half visible as
 * red or blue. The same fixture serves to check visibility, alpha and texture ownership, where a
 * component may own a picture it loaded or borrow one it was given.
 */
#include "foundation/excp/Exception.h"
#include "framework/component/ComponentFactory.h"
#include "framework/component/SelectComponent.h"
#include "framework/component/TextureComponent.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "platform/graphics/DeviceFactory.h"
#include "platform/image/PngEncoder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace llib::dxt::cmp {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// A w x h picture whose first half (top, or left when side by side) is
// red and second half blue.
void writeSplitPng(const testsupport::TempDir& dir, const std::string& name, int w, int h,
                   bool vertical) {
    platform::image::DecodedImage image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Vertical means the halves are stacked: in a 4 x 8 picture rows 0 to 3 are red, and
            // in an 8 x 4 side-by-side one columns 0 to 3 are.
            const bool first = vertical ? y < h / 2 : x < w / 2;
            // Pixels are appended row by row, so y has to be the outer loop.
            image.pixels.push_back(first ? kRed : kBlue);
        }
    }
    const auto png = platform::image::encodePng(image);
    dir.write(name, std::string(png.begin(), png.end()));
}

class ComponentDraw : public ::testing::Test {
protected:
    ComponentDraw()
        : device(platform::gfx::SoftwareDeviceFactory().create({})), graphics(device.get()) {
        writeSplitPng(dir, "v.png", 4, 8, true);
        writeSplitPng(dir, "h.png", 8, 4, false);
    }

    // Draws one frame with the component queued and answers the pixel in
    // the middle of where its 4 x 4 look lands at (10, 10).
    std::uint32_t drawn(TextureComponent& component) {
        // Clearing to black first makes an undrawn component read as kBlack and wipes the previous
        // frame, as tests call this repeatedly.
        EXPECT_TRUE(device->clear(kBlack));
        EXPECT_TRUE(device->beginScene());
        component.x = 10;
        component.y = 10;
        component.queueDraw(&graphics);
        // queueDraw leaves the sprite pending, so the flush has to come before the scene ends and
        // the pixel is read.
        graphics.flushSprites();
        device->endScene();
        return device->backBuffer().pixel(12, 12);
    }

    testsupport::TempDir dir;
    // Declared before graphics, which is built on the raw device pointer: members are constructed
    // in this order and destroyed in reverse, so the device outlives its user.
    std::unique_ptr<platform::gfx::Device> device;
    DirectGraphics graphics;
};

TEST_F(ComponentDraw, SplitPicturesShowTheLookOfTheSelection) {
    struct Case {
        const char16_t* file;
        bool vertical;
    } cases[] = {{u"v.png", true}, {u"h.png", false}};
    for (const Case& c : cases) {
        SelectComponent component;
        component.readSplitImage(device.get(), c.file, c.vertical);
        // The size is that of one half, not of the file: 4 x 8 and 8 x 4 both come out as 4 x 4.
        EXPECT_EQ(component.width, 4);
        EXPECT_EQ(component.height, 4);
        EXPECT_EQ(drawn(component), kRed);
        component.selected = true;
        EXPECT_EQ(drawn(component), kBlue);
        // SelectComponent honors visible, in contrast to plain TextureComponent in the next test.
        component.visible = false;
        EXPECT_EQ(drawn(component), kBlack);
    }
    ComponentFactory factory(device.get());
    // The factory returns a raw pointer that the caller has to delete.
    std::unique_ptr<SelectComponent> made(factory.createSplitSelect(u"v.png"));
    EXPECT_EQ(drawn(*made), kRed);
    EXPECT_THROW((void)factory.createSplitSelect(u"missing.png"), excp::FileNotFoundException);
}

TEST_F(ComponentDraw, AnInvisibleTextureComponentStillDraws) {
    TextureComponent component;
    EXPECT_EQ(component.getAlpha(), -1);
    // Must be harmless without a texture; getAlpha answers -1 in that state.
    component.setAlpha(100); // nothing to fade yet
    component.loadImage(device.get(), u"v.png");
    EXPECT_EQ(component.height, 8);
    component.visible = false;
    // Pixel (12, 12) is row 2 of the unsplit 4 x 8 picture, so it lies in the red half.
    EXPECT_EQ(drawn(component), kRed);
}

TEST_F(ComponentDraw, AlphaIsClampedAndGivenToBothLooks) {
    SelectComponent component;
    EXPECT_EQ(component.getAlpha(), -1);
    component.readSplitImage(device.get(), u"v.png", true);
    component.setAlpha(300);
    EXPECT_EQ(component.getAlpha(), 255);
    component.setAlpha(-4);
    EXPECT_EQ(component.getAlpha(), 0);
    EXPECT_EQ(component.texture->alpha, 0);
    // With alpha 0 the black background shows through even though the component is visible.
    EXPECT_EQ(drawn(component), kBlack);
}

TEST_F(ComponentDraw, TexturesChangeHandsWithoutLeaksOrLoss) {
    // Declared before the components that borrow it, so it is destroyed after them.
    material::Texture shared;
    ASSERT_TRUE(shared.read(device.get(), u"h.png", awt::Color(0u)));
    TextureComponent component;
    component.loadImage(device.get(), u"v.png");
    component.setTexture(&shared); // the owned picture is freed, not leaked
    EXPECT_FALSE(component.owned);
    EXPECT_EQ(component.width, 8);
    EXPECT_THROW(component.loadImage(device.get(), u"missing.png"), excp::FileNotFoundException);
    // A failed load leaves the component as it was: the old texture may be given up only once the
    // new one has been read.
    EXPECT_EQ(component.texture, &shared);

    SelectComponent select;
    select.loadSelectedImage(device.get(), u"v.png");
    select.setSelectedTexture(&shared);
    EXPECT_FALSE(select.ownedSelected);
    // Null is accepted and detaches a texture; the borrowed one must survive this because shared
    // is a local object.
    select.setTexture(nullptr);
    select.setSelectedTexture(nullptr);
}

} // namespace
} // namespace llib::dxt::cmp
