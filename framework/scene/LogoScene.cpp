/*
 * Runs a three-step splash by laying a black texture of varying alpha over a picture. update alone
 * moves phase and counter on, and draw derives the overlay's alpha from them, so init must have
 * reset both before a new run. create loads the picture and the overlay, release drops them, and
 * the end is reported through exitCode.
 */
#include "framework/scene/LogoScene.h"

#include "foundation/excp/Exception.h"
#include "foundation/util/LMessageBox.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/ImageSurface.h"
#include "framework/graphics/Texture.h"

#include <algorithm>

namespace llib::dxt::scene {

LogoScene::LogoScene(SceneList* owner) : Scene(owner) {}

LogoScene::~LogoScene() {
    release();
}

void LogoScene::init() {
    phase = 0;
    counter = 0;
}

bool LogoScene::create(platform::WindowHandle*, platform::gfx::Device* device) {
    SetSize(device);
    try {
        // Owned before reading, so that a failed read leaks nothing.
        logo = std::make_unique<material::ImageSurface>();
        (void)material::ImageSurface::read(device, path, *logo);
        overlay = std::make_unique<material::Texture>();
        (void)overlay->createColorTexture(device, 1, 1, 0xFF000000u);
    } catch (const excp::FileNotFoundException& e) {
        util::LMessageBox::error(createLocation(), e.getMessage());
        return false;
    }
    return true;
}

void LogoScene::update(event::InputInterface*) {
    counter += step;
    switch (phase) {
    case 0:
        // With a step of 5, the 52nd update reaches 260 and ends the fade in; the 51st had 255,
        // which draws the overlay at alpha 0.
        if (counter >= 256) {
            phase = 1;
            counter = 0;
        }
        break;
    case 1:
        if (counter > 300) {
            phase = 2;
            counter = 0;
        }
        break;
    case 2:
        if (counter >= 256) {
            // Held at 255, so that the overlay stays at full alpha while frames are still drawn; a
            // further update asks for the next scene again.
            counter = 255;
            exitCode = 2;
        }
        break;
    default:
        break;
    }
}

void LogoScene::draw(DirectGraphics* graphics) {
    if (!graphics || !logo || !overlay) {
        return;
    }
    graphics->blitSurface(*logo);
    graphics->startSprite();
    if (phase != 1) {
        overlay->setAlpha(std::clamp(phase == 0 ? 255 - counter : counter, 0, 255));
        graphics->drawSprite(overlay.get(), 0, 0, 0, static_cast<float>(screenWidth),
                             static_cast<float>(screenHeight), overlay->getWidth() / 2,
                             overlay->getHeight() / 2, 0xFFFFFFFFu);
    }
    graphics->endSprite();
}

void LogoScene::release() {
    logo.reset();
    overlay.reset();
}

} // namespace llib::dxt::scene
