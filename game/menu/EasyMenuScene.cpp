/*
 * Runs a title menu in two states: update advances a fade until the menu becomes active, and
 * onDecide then turns the polled button mask into a scene request or an exit code. The constructor
 * calls init, which picks the decide button; registerButtons and build both use that mask, so it
 * has to be set before them. create loads the pictures and fetches the start sound, draw skips
 * whatever is not loaded, and release drops it all again.
 */
#include "game/menu/EasyMenuScene.h"

#include "foundation/excp/Exception.h"
#include "foundation/util/LMessageBox.h"
#include "framework/component/ComponentFactory.h"
#include "framework/component/SelectComponent.h"
#include "framework/component/SelectGroup.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/ImageSurface.h"
#include "framework/graphics/Texture.h"
#include "framework/input/ButtonData.h"
#include "framework/input/InputInterface.h"
#include "framework/scene/SceneList.h"
#include "game/data/PlayerData.h"
#include "game/data/Setting.h"
#include "platform/time/Clock.h"
#include "sound/ISound.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace suiryo::menu {

namespace {

constexpr std::int32_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8;
constexpr std::int32_t kEntryX = 100;
constexpr std::int32_t kFirstEntryY = 300;
constexpr std::int32_t kEntryGap = 5;
constexpr std::int32_t kFadeStep = 3;
constexpr std::int32_t kPrologueId = 4;
// The start choice holds the whole program still while its sound plays.
constexpr std::uint32_t kStartPauseMs = 1000;

// These values are also positions in the menu: build must add its pictures in this order, because
// onDecide compares menu->index with them.
enum Entry : std::int32_t { kStart = 0, kConfig = 1, kEnd = 2 };

} // namespace

EasyMenuScene::EasyMenuScene(llib::dxt::SceneList* owner, Setting* setting,
                             action::data::PlayerData* playerData)
    : Scene(owner), setting(setting), playerData(playerData) {
    init();
}

EasyMenuScene::~EasyMenuScene() {
    release();
}

void EasyMenuScene::init() {
    state = kFadingIn;
    fade = 0;
    // Entry 1 is the attack mask that Setting::applyKeys stores. It is copied here, so a later key
    // change reaches this scene only when init runs again.
    decideMask = llib::dxt::event::ButtonData::get(1);
}

void EasyMenuScene::registerButtons(llib::dxt::event::InputInterface* input) {
    input->configure(kUp, 0, 0, 0, 0);
    input->configure(kDown, 0, 0, 0, 0);
    input->configure(kLeft, 2, 0, 0, 0);
    input->configure(kRight, 2, 0, 0, 0);
    input->configure(decideMask, 0, 0, 0, 0);
}

bool EasyMenuScene::create(platform::WindowHandle*, platform::gfx::Device* device) {
    try {
        build(device);
    } catch (const llib::excp::FileNotFoundException& e) {
        // Only a missing file is turned into a box and false. An exception of an unrelated type
        // leaves create, and the parts built so far stay in their members.
        llib::util::LMessageBox::error(createLocation(), e.getMessage());
        return false;
    }
    return true;
}

// Everything made here is kept in a member at once, so release frees it
// whatever step failed.
void EasyMenuScene::build(platform::gfx::Device* device) {
    using llib::dxt::cmp::SelectComponent;
    llib::dxt::cmp::ComponentFactory factory(device);
    SetSize(device);
    menu = std::make_unique<llib::dxt::cmp::SelectGroup>(true);
    menu->decideMask = decideMask;
    // Each entry starts kEntryGap below the bottom of the one before: with pictures 40 high, the
    // three would sit at y 300, 345 and 390.
    std::int32_t y = kFirstEntryY;
    for (const char16_t* path :
         {u"image/menu_start.ltx", u"image/menu_config.ltx", u"image/menu_end.ltx"}) {
        SelectComponent* entry = factory.createSplitSelect(path);
        menu->add(entry);
        entry->x = kEntryX;
        entry->y = y;
        y += entry->height + kEntryGap;
    }
    title = std::make_unique<llib::dxt::material::ImageSurface>();
    (void)llib::dxt::material::ImageSurface::read(device, u"image/title_tokoyo.lsf", *title);
    // One opaque black pixel is enough, because draw stretches it over the screen and changes only
    // its alpha.
    overlay = std::make_unique<llib::dxt::material::Texture>();
    (void)overlay->createColorTexture(device, 1, 1, 0xFF000000);
    // Without a sound manager startSound is not set, and onDecide checks for null before playing
    // it.
    if (llib::sound::SoundManager* sounds = owner->soundManager) {
        sounds->setBGMVolume(setting->bgmVolume);
        sounds->setSEVolume(setting->seVolume);
        startSound = sounds->getStartSE();
    }
    menu->components[kStart]->selected = true;
}

void EasyMenuScene::update(llib::dxt::event::InputInterface* input) {
    // The menu reads the raw mask, not the repeat states.
    const std::int32_t mask = input->poll();
    if (state == kFadingIn) {
        // In steps of 3 the fade reaches 255 on the 85th update, which is not yet above the limit;
        // the 86th makes it 258 and activates the menu.
        fade += kFadeStep;
        if (fade > 255) {
            fade = 0;
            state = kActive;
        }
    }
    // Not an else: the update that ends the fade already takes a decision.
    if (state == kActive) {
        onDecide(mask);
    }
}

void EasyMenuScene::onDecide(std::int32_t mask) {
    // The menu exists only between build and release; outside that time there is nothing to
    // choose.
    if (!menu) {
        return;
    }
    (void)menu->update(mask);
    // Held, not only newly pressed: a button still down when the fade ends
    // decides at once.
    if ((mask & decideMask) == 0) {
        return;
    }
    switch (menu->index) {
    case kStart:
        if (startSound) {
            (void)startSound->play(false);
        }
        platform::clock().sleep(kStartPauseMs);
        owner->clearSounds = true;
        requestScene(kPrologueId);
        // The new run starts from cleared flags. Nothing is saved here, so the player file keeps
        // its contents for now.
        playerData->reset();
        break;
    case kConfig:
        if (startSound) {
            (void)startSound->play(false);
        }
        // Keeps the cached sounds over the next switch, so the start sound
        // plays on into the configuration screen.
        owner->clearSounds = false;
        exitCode = 2;
        break;
    case kEnd:
        exitCode = 1;
        break;
    default:
        break;
    }
}

void EasyMenuScene::draw(llib::dxt::DirectGraphics* graphics) {
    // The title is the background and goes first. The menu and the overlay are only queued, so
    // flushSprites has to follow them at the end.
    if (title) {
        graphics->blitSurface(*title);
    }
    graphics->centred = false;
    if (state == kActive && menu) {
        menu->queueDrawAll(graphics);
    }
    if (state == kFadingIn && overlay) {
        // Alpha runs against the fade: 255 before the first update, 252 after it, and 0 when fade
        // is 255.
        overlay->alpha = std::clamp(255 - fade, 0, 255);
        graphics->queueScaledSprite(overlay.get(), 0, 0, static_cast<float>(screenWidth),
                                    static_cast<float>(screenHeight));
    }
    graphics->flushSprites();
}

// The destructor calls this too, possibly after an earlier call, so it must cope with members that
// are already empty. startSound is a plain pointer that this scene does not own, so it is cleared
// and not deleted.
void EasyMenuScene::release() {
    if (title) {
        title->release();
        title.reset();
    }
    overlay.reset();
    menu.reset();
    startSound = nullptr;
}

} // namespace suiryo::menu
