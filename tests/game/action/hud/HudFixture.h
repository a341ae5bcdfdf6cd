/*
 * Gives the drawing tests a software device, a graphics context on it and helpers that make
 * textures, so that a test can draw one frame and then compare pixels of the back buffer.
 */
#pragma once

#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "platform/graphics/DeviceFactory.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace hudtest {

// A software device with a drawing context, and pictures made in memory.
class HudFixture : public ::testing::Test {
protected:
    HudFixture()
        : device(platform::gfx::SoftwareDeviceFactory().create({})), graphics(device.get()) {}

    // One frame: cleared to black, `body` drawn inside a sprite batch.
    template <typename F> void frame(F body) {
        // ASSERT leaves only this function, so after a failure here the test still goes on to its
        // pixel checks.
        ASSERT_TRUE(device->clear(0xFF000000u));
        ASSERT_TRUE(device->beginScene());
        graphics.startSprite();
        body();
        graphics.endSprite();
        // Sprites that were only queued have to be flushed before the scene ends, or pixel() would
        // not find them.
        graphics.flushSprites();
        device->endScene();
    }
    std::uint32_t pixel(int x, int y) { return device->backBuffer().pixel(x, y); }

    std::unique_ptr<llib::dxt::material::Texture> flat(int w, int h, std::uint32_t argb) {
        auto t = std::make_unique<llib::dxt::material::Texture>();
        EXPECT_TRUE(t->createColorTexture(device.get(), w, h, argb));
        return t;
    }
    std::unique_ptr<llib::dxt::material::Texture> pixels(int w, int h,
                                                         const std::vector<std::uint32_t>& argb) {
        auto t = std::make_unique<llib::dxt::material::Texture>();
        // Only the data pointer is passed on, so the vector must hold w x h values.
        EXPECT_TRUE(t->createFromPixels(device.get(), w, h, argb.data()));
        return t;
    }

    // Must stay declared before graphics, which is constructed from it and has to be destroyed
    // first.
    std::unique_ptr<platform::gfx::Device> device;
    llib::dxt::DirectGraphics graphics;
};

} // namespace hudtest
