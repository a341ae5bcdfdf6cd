/*
 * Advances the scene by one frame. step lets the pause screen take the whole frame, or else runs
 * stepPlaying and then the opening or closing fade. stepPlaying puts a map transition's effect
 * before normal play, and playStep runs the objects and decides when play ends. Winning and losing
 * both raise ENDING, and stepEnding tells them apart by asking isCleared again. The two fades
 * share fadeCounter.
 */
#include "adventure/effect/ScreenEffectLayer.h"
#include "foundation/excp/Exception.h"
#include "foundation/util/LMessageBox.h"
#include "framework/graphics/Texture.h"
#include "framework/input/InputInterface.h"
#include "game/action/hud/AlphaParts.h"
#include "game/action/hud/ComboDisplay.h"
#include "game/action/hud/FlowerGauge.h"
#include "game/action/hud/LifeGauge.h"
#include "game/action/hud/SkillGauge.h"
#include "game/action/hud/SkillNameBanner.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/obj/ObjectFlags.h"
#include "game/action/pause/PauseScreen.h"
#include "game/action/player/Player.h"
#include "game/action/scene/ActionScene.h"
#include "game/action/stage/StageData.h"
#include "game/data/Setting.h"
#include "sound/ISound.h"

#include <algorithm>

namespace suiryo::action {

using hud::IParts;
using llib::dxt::event::BUTTON_PUSH;
using llib::dxt::event::InputInterface;

// A library exception (a move event naming a missing map, say) is shown and
// the next frame goes on.
void ActionScene::update(InputInterface* input) {
    if (!objectManager || !stage) {
        return; // never created: nothing to run
    }
    try {
        // An exception cuts the frame short, but what step has changed by then stays changed.
        step(input);
    } catch (const llib::excp::Exception& e) {
        llib::util::LMessageBox::alert(e.getMessage());
    }
}

void ActionScene::step(InputInterface* input) {
    if (flags & PAUSED) {
        switch (pauseScreen->handleInput(input)) {
        case pause::PauseScreen::RESUME:
            togglePause();
            break;
        case pause::PauseScreen::TITLE:
            nextSceneId = 2;
            exitCode = 4;
            break;
        default:
            break;
        }
        return;
    }
    // playStep may raise ENDING in here, and the closing fade then starts in the same frame.
    if ((flags & PLAYING) && !stepPlaying(input)) {
        return;
    }
    if (flags & FADING_IN) {
        stepFadeIn();
    } else if (flags & ENDING) {
        stepEnding();
    }
}

bool ActionScene::stepPlaying(InputInterface* input) {
    bool covered = false;
    if (flags & COVERING) {
        // True means the effect has finished. Until then neither the objects nor the shifter move.
        if (!effectLayer->update(false)) {
            return false;
        }
        // Between the cover and the reveal the screen shows the cover's colour.
        fillScreen = true;
        if (effectLayer->effect) {
            fillColor = effectLayer->effect->color;
        }
        // COVERING stays set after the cover is done. It goes when stepShifter reports the end or
        // a reveal is started, and until then play is held back.
        covered = true;
    } else if (flags & REVEALING) {
        if (!effectLayer->update(false)) {
            return false;
        }
        flags &= ~REVEALING;
    }
    // An exact comparison, so any other bit, such as a fade, holds play. A reveal that ends in
    // this frame leaves 0x42 & ~0x40 = 0x02, and play goes on at once.
    if (!covered && flags == PLAYING && !playStep(input)) {
        return false;
    }
    if (stage->stepShifter()) {
        flags = PLAYING;
    }
    return true;
}

bool ActionScene::playStep(InputInterface* input) {
    if (input && input->getState(setting->pause) == BUTTON_PUSH) {
        togglePause();
        return false;
    }
    stepStartPictures();
    // Tested before the objects are updated, so they stand still from the frame in which the stage
    // is cleared.
    if (isCleared()) {
        flags |= ENDING;
    } else if (objectManager->update(input) && lifeGauge->value == 0 &&
               lifeGauge->mode == hud::LifeGauge::IDLE) {
        // A loss also waits for the life gauge to reach zero and come to rest, so the player sees
        // it run empty. The objects are updated first in the condition, so the gauge never holds
        // them up.
        flags |= ENDING;
    }
    stepHud();
    return true;
}

void ActionScene::stepStartPictures() {
    if (missionParts->isHidden() && startParts->isHidden()) {
        return;
    }
    // The start picture follows once the mission picture reports that it is done; when the start
    // picture is done too, both fade out together.
    if (missionParts->update() && startParts->isHidden()) {
        startParts->begin(IParts::FADING_IN);
    }
    if (startParts->update()) {
        missionParts->begin(IParts::FADING_OUT);
        startParts->begin(IParts::FADING_OUT);
    }
}

void ActionScene::stepHud() {
    const player::Player* player = objectManager->player;
    const item::EvilSpiritReceiver* receiver = objectManager->spiritReceiver;
    if (player) {
        (void)lifeGauge->setValue(player->life);
        (void)skillGauge->setValue(player->skillPoints);
    }
    if (receiver) {
        (void)flowerGauge->setValue(receiver->flowerValue);
    }
    // The pulse shows only while spirits flow in, or when the flower is full.
    if (player && (player->flags & obj::LIBERATING)) {
        flowerGauge->blinkWait = 0;
        flowerGauge->blinkRising = true;
        flowerGauge->blinkLevel = 0;
        flowerGauge->blinkStopped = true;
    }
    // Tested after LIBERATING, so with both bits set the pulse is released.
    if (player && (player->flags & obj::LIBERATED)) {
        flowerGauge->blinkStopped = false;
    }
    // Setting the pulse back every frame keeps it from getting anywhere; a full flower is left to
    // blink. This must come before stepBlink.
    if (receiver && receiver->effectCounter < 0 && !flowerGauge->isMax()) {
        flowerGauge->blinkWait = 0;
        flowerGauge->blinkRising = true;
        flowerGauge->blinkLevel = 0;
    }
    lifeGauge->step();
    flowerGauge->stepBlink();
    skillNameBanner->update();
    comboDisplay->setCount(objectManager->sumCombo());
    comboDisplay->step();
}

// 51 frames from black; the music starts when the stage shows.
void ActionScene::stepFadeIn() {
    fadeCounter = std::min(fadeCounter + 5, 255);
    // The alpha runs from 250 in the first frame down to 0 in the last.
    blackTexture->setAlpha(255 - fadeCounter);
    if (fadeCounter == 255) {
        fadeCounter = 0;
        flags = PLAYING;
        missionParts->begin(IParts::FADING_IN);
        // drawFullScreen also uses this texture for the plain fill between cover and reveal, which
        // would be invisible at alpha 0.
        blackTexture->setAlpha(255);
        if (bgm) {
            (void)bgm->play(true);
        }
    }
}

void ActionScene::stepEnding() {
    // A negative counter marks the last phase, in which the clear picture fades out. The scene
    // exits only when it is hidden.
    if (fadeCounter < 0) {
        (void)clearParts->update();
        if (clearParts->isHidden()) {
            if (bgm) {
                (void)bgm->stop();
            }
            exitCode = 2;
        }
        return;
    }
    // The counter stays at 255 while the clear picture shows, since 260 is cut back to 255.
    fadeCounter = std::min(fadeCounter + 5, 255);
    blackTexture->setAlpha(fadeCounter);
    if (fadeCounter == 255 && clearParts->isHidden()) {
        if (isCleared()) {
            clearParts->begin(IParts::FADING_IN);
        } else {
            // Sets the counter and flags back, so the next frame begins a fade-in.
            restartStage();
        }
    } else if (!clearParts->isHidden() && clearParts->update()) {
        clearParts->begin(IParts::FADING_OUT);
        fadeCounter = -1;
    }
}

} // namespace suiryo::action
