/*
 * Builds the configuration screen's pictures and steps them through a small state machine held in
 * mode. The constructor runs init, create loads the pictures through build, and then update
 * advances mode and counter while draw shows what they and the alphas allow. The menu and the key
 * assignment share one screen: draw queues both, and setAlpha fades one against the other. release
 * drops the loaded parts but leaves mode, counter and the Setting alone, so create can build them
 * again.
 */
#include "game/config/EasyConfigScene.h"

#include "foundation/excp/Exception.h"
#include "foundation/util/LMessageBox.h"
#include "framework/component/ComponentFactory.h"
#include "framework/component/SelectComponent.h"
#include "framework/component/SelectGroup.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/ImageSurface.h"
#include "framework/graphics/LFont.h"
#include "framework/graphics/Texture.h"
#include "framework/input/ButtonData.h"
#include "framework/input/InputInterface.h"
#include "framework/scene/SceneList.h"
#include "game/data/Setting.h"
#include "sound/ISound.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace suiryo::config {

namespace {

using llib::dxt::cmp::SelectComponent;
using llib::dxt::material::Texture;

constexpr std::int32_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8;
constexpr std::int32_t kFirstButton = 16;
constexpr std::int32_t kLastButton = 8192;

constexpr std::int32_t clampAlpha(std::int32_t a) {
    return std::clamp(a, 0, 255);
}

std::unique_ptr<SelectComponent> splitSelect(llib::dxt::cmp::ComponentFactory& factory,
                                             const char16_t* path) {
    return std::unique_ptr<SelectComponent>(factory.createSplitSelect(path));
}

} // namespace

EasyConfigScene::EasyConfigScene(llib::dxt::SceneList* owner, Setting* setting)
    : Scene(owner), setting(setting) {
    init();
}

EasyConfigScene::~EasyConfigScene() {
    release();
}

void EasyConfigScene::init() {
    mode = kMenu | kFadingIn;
    waitRelease = false;
    counter = 0;
    // Taken once: a new attack button decides only after the scene is left.
    decideMask = llib::dxt::event::ButtonData::get(1);
}

void EasyConfigScene::registerButtons(llib::dxt::event::InputInterface* input) {
    for (const std::int32_t mask : {kUp, kDown, kLeft, kRight, decideMask}) {
        input->configure(mask, 0, 0, 0, 0);
    }
}

// A missing file ends in the box and false; other exceptions pass to the caller. Components not
// yet handed to a group are freed by their local unique_ptrs.
bool EasyConfigScene::create(platform::WindowHandle*, platform::gfx::Device* device) {
    try {
        build(device);
    } catch (const llib::excp::FileNotFoundException& e) {
        llib::util::LMessageBox::error(createLocation(), e.getMessage());
        return false;
    }
    return true;
}

void EasyConfigScene::build(platform::gfx::Device* device) {
    SetSize(device);
    llib::dxt::cmp::ComponentFactory factory(device);
    auto screen = splitSelect(factory, u"image/config_screen.ltx");
    auto key = splitSelect(factory, u"image/config_key.ltx");
    auto back = splitSelect(factory, u"image/config_return.ltx");
    auto full = splitSelect(factory, u"image/config_full.ltx");
    auto window = splitSelect(factory, u"image/config_window.ltx");
    auto music = splitSelect(factory, u"image/config_bgm.ltx");
    auto effect = splitSelect(factory, u"image/config_se.ltx");
    screen->x = 30, screen->y = 150;
    // Each x adds up the widths to its left: with widths 200 and 100, full starts at 330 and ends
    // at 430, and window starts at 460.
    full->x = screen->width + 130, full->y = 166;
    window->x = screen->width + full->width + 160, window->y = 166;
    music->x = 30, music->y = 225;
    effect->x = 30, effect->y = 300;
    key->x = 30, key->y = 375;
    back->x = 30, back->y = screenHeight - back->height - 30;
    // Copied now, because the loop below releases screen and leaves it null.
    const std::int32_t labelX = screen->x;
    const std::int32_t labelY = screen->y + 70;

    menu = std::make_unique<llib::dxt::cmp::SelectGroup>(true);
    // The order is the one stepMenu tests menu->index against: screen mode, music, effect, keys,
    // return.
    for (auto* entry : {&screen, &music, &effect, &key, &back}) {
        menu->add(entry->release());
    }
    screenChoice = std::make_unique<llib::dxt::cmp::SelectGroup>(false);
    // Window goes in first although it stands to the right of full: index 1 has to mean full
    // screen, here and in stepScreenMode.
    screenChoice->add(window.release());
    screenChoice->add(full.release());
    screenChoice->setIndex(setting->fullScreen ? 1 : 0);
    menu->decideMask = decideMask;
    screenChoice->decideMask = decideMask;

    background = std::make_unique<llib::dxt::material::ImageSurface>();
    (void)llib::dxt::material::ImageSurface::read(device, u"image/config_tokoyo.lsf", *background);
    fadeTexture = std::make_unique<Texture>();
    (void)fadeTexture->createColorTexture(device, 1, 1, 0xFF000000);
    // The key entry's picture again, as two 256 x 64 cells showing the
    // lower (selected) one.
    keyPanel = std::make_unique<Texture>();
    (void)keyPanel->readAnimation(device, u"image/config_key.ltx", 256, 64, 2,
                                  llib::awt::Color(0u));
    (void)keyPanel->step(1);
    buildTexts(device);

    // In the order of Action, since labels is indexed by action in drawKeyParts and assignKey.
    static const char16_t* const kLabelPaths[kActionCount] = {
        u"image/key1.ltx",     u"image/key2.ltx",         u"image/key3.ltx",
        u"image/key_soak.ltx", u"image/key_liberate.ltx", u"image/key4.ltx"};
    std::int32_t y = labelY;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i] = splitSelect(factory, kLabelPaths[i]);
        labels[i]->x = labelX;
        labels[i]->y = y;
        // Neighbours overlap by 10: with a height of 64 the labels start at 220, 274, 328 and so
        // on.
        y += labels[i]->height - 10;
    }
    if (llib::sound::SoundManager* sounds = owner->soundManager) {
        startSound = sounds->getStartSE();
    }
    menu->components[0]->selected = true;
    // Comes after the labels, key panel and button texts exist, so that setAlpha can hide them
    // while the menu is opaque.
    setAlpha(0, 255);
}

// The numbers 0-100 for the volumes and "Button-1".."Button-10" for the ten
// button bits, white in the component default font. A hand-edited volume or
// mask outside these has no texture and is simply not shown.
void EasyConfigScene::buildTexts(platform::gfx::Device* device) {
    const llib::awt::LFont font;
    for (std::int32_t n = 0; n <= 100; ++n) {
        auto texture = std::make_unique<Texture>();
        (void)llib::dxt::DirectGraphics::drawAntiAliasingString(
            font, *texture, device, llib::LString().append(n), 0xFFFFFFFF);
        volumeTextures[n] = std::move(texture);
    }
    std::int32_t k = 1;
    // One bit per pass: 16 becomes Button-1, 32 Button-2 and 8192 Button-10. The mask is the key
    // drawKeyParts looks up.
    for (std::int32_t mask = kFirstButton; mask <= kLastButton; mask <<= 1, ++k) {
        auto texture = std::make_unique<Texture>();
        (void)llib::dxt::DirectGraphics::drawAntiAliasingString(
            font, *texture, device, llib::LString(u"Button-").append(k), 0xFFFFFFFF);
        buttonTextures[mask] = std::move(texture);
    }
}

// Can run twice, as the destructor calls it again after an earlier release. startSound is cleared,
// not deleted, because it comes from the sound manager.
void EasyConfigScene::release() {
    if (background) {
        background->release();
        background.reset();
    }
    fadeTexture.reset();
    keyPanel.reset();
    for (auto& label : labels) {
        label.reset();
    }
    volumeTextures.clear();
    buttonTextures.clear();
    menu.reset();
    screenChoice.reset();
    startSound = nullptr;
}

// Volume numbers are left out, since draw does not queue them during an assignment. The fades
// overshoot, passing up to 260 and down to -5, which is why the picture alphas are clamped.
void EasyConfigScene::setAlpha(std::int32_t a, std::int32_t b) {
    if (menu) {
        menu->setAlphaAll(b);
    }
    if (screenChoice) {
        screenChoice->setAlphaAll(b);
    }
    if (keyPanel) {
        keyPanel->alpha = clampAlpha(a);
    }
    for (auto& label : labels) {
        if (label) {
            label->setAlpha(a);
        }
    }
    for (auto& [mask, texture] : buttonTextures) {
        texture->alpha = clampAlpha(a);
    }
}

void EasyConfigScene::update(llib::dxt::event::InputInterface* input) {
    const std::int32_t m = input->poll();
    // The fades below use the old value: old + 10 is the new counter, and 245 - old is 255 minus
    // it.
    const std::int32_t old = counter;
    switch (mode) {
    case kMenu | kFadingIn:
        counter += 10;
        // Steps of 10 pass 255 at 260, so the fade takes 26 frames.
        if (counter > 255) {
            mode = kMenu, counter = 0;
        }
        break;
    case kMenu:
        // stepMenu may itself set mode to start an assignment; it then returns false, so that mode
        // stays.
        if (stepMenu(input, m)) {
            mode = kLeaving;
        }
        break;
    case kAssigning | kFadingIn:
        counter += 10;
        setAlpha(old + 10, 245 - old);
        if (counter > 255) {
            mode = kAssigning, counter = 0;
        }
        break;
    case kAssigning:
        if (assignKey(m)) {
            mode = kAssigning | kAssigned;
            commitAssignment();
        }
        break;
    case kAssigning | kAssigned:
        // Input is ignored here: the finished assignment stays on view for 52 frames, as 52 * 5 =
        // 260.
        counter += 5;
        if (counter > 255) {
            mode = kAssigning | kLeaving, counter = 0;
        }
        break;
    case kAssigning | kLeaving:
        counter += 10;
        setAlpha(245 - old, old + 10);
        if (counter > 255) {
            // waitRelease is still set from the last assigned press, so stepMenu does nothing
            // until all buttons are up.
            mode = kMenu, counter = 0;
        }
        break;
    default: // leaving: the frame loop switches to the title menu
        break;
    }
}

void EasyConfigScene::draw(llib::dxt::DirectGraphics* graphics) {
    if (background) {
        graphics->blitSurface(*background);
    }
    graphics->centred = false;
    if (menu) {
        menu->queueDrawAll(graphics);
    }
    if (screenChoice) {
        screenChoice->queueDrawAll(graphics);
    }
    // Tests the bit, so the volumes vanish in all four assigning states and not just in plain
    // kAssigning.
    if ((mode & kAssigning) == 0) {
        graphics->centred = true;
        for (const auto& [volume, y] :
             {std::pair{setting->bgmVolume, 240}, {setting->seVolume, 315}}) {
            const auto it = volumeTextures.find(volume);
            if (it != volumeTextures.end()) {
                graphics->queueSprite(it->second.get(), 550, y);
            }
        }
        // Queued records keep the flag: the key parts are placed by corner.
        graphics->centred = false;
    }
    drawKeyParts(graphics);
    if (mode == (kMenu | kFadingIn) && fadeTexture) {
        // Goes from 255 at counter 0 to 5 at counter 250, and is queued after the other sprites to
        // lie over them.
        fadeTexture->alpha = clampAlpha(255 - counter);
        graphics->queueScaledSprite(fadeTexture.get(), 0, 0, static_cast<float>(screenWidth),
                                    static_cast<float>(screenHeight));
    }
    graphics->flushSprites();
}

void EasyConfigScene::drawKeyParts(llib::dxt::DirectGraphics* graphics) {
    if (keyPanel) {
        graphics->queueSprite(keyPanel.get(), 30, 150);
    }
    for (auto& label : labels) {
        if (label) {
            label->queueDraw(graphics);
        }
    }
    for (std::int32_t a = 0; a < kActionCount; ++a) {
        const auto& label = labels[static_cast<std::size_t>(a)];
        // During an assignment this is the pending mask, 0 until the action gets its button, so no
        // name is drawn before that.
        const std::int32_t mask = actionMask(static_cast<Action>(a));
        const auto it = buttonTextures.find(mask);
        if (label && mask != 0 && it != buttonTextures.end()) {
            graphics->queueSprite(it->second.get(), label->x + label->width + 20, label->y + 20);
        }
    }
}

} // namespace suiryo::config
