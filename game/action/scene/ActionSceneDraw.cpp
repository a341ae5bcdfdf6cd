/*
 * Draws one frame from the state that the update leaves in flags, fillScreen, fillColor and the
 * black texture's alpha. draw stacks the layers from back to front: the stage or a plain fill, the
 * mission and start pictures, a transition effect, the fade, the clear picture and the pause
 * screen. drawStage does the same for the maps, the objects and the head-up display. The sprites
 * lie between startSprite and endSprite, and the queued quads follow after.
 */
#include "adventure/effect/ScreenEffectLayer.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "game/action/hud/AlphaParts.h"
#include "game/action/hud/ComboDisplay.h"
#include "game/action/hud/GaugeDisplay.h"
#include "game/action/hud/SkillBackground.h"
#include "game/action/hud/SkillNameBanner.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/map/Map.h"
#include "game/action/pause/PauseScreen.h"
#include "game/action/scene/ActionScene.h"
#include "game/action/stage/MapShifter.h"
#include "game/action/stage/StageData.h"

namespace suiryo::action {

using llib::dxt::DirectGraphics;

// The texture is one pixel, so the screen size given here is what stretches it. Centring is off so
// that 0, 0 means the corner.
void ActionScene::drawFullScreen(DirectGraphics* graphics, std::uint32_t colour) {
    graphics->centred = false;
    graphics->drawSprite(blackTexture.get(), 0, 0, 0, static_cast<float>(screenWidth),
                         static_cast<float>(screenHeight), 0, 0, colour);
}

// The maps and objects, then the head-up display over them. A sliding
// transition draws both maps.
void ActionScene::drawStage(DirectGraphics* graphics) {
    if (skillBackground && skillBackground->hasPicture()) {
        skillBackground->draw(graphics);
    }
    // The cast gives null both without a shifter and for other kinds of shifter; then the current
    // map is drawn alone.
    auto* sliding = dynamic_cast<stage::shift::MapShifter*>(stage->shifter.get());
    graphics->centred = false;
    if (sliding) {
        sliding->drawBack(*graphics);
    } else if (stage->currentMap) {
        stage->currentMap->drawBack(graphics);
    }
    objectManager->draw(*graphics);
    // Set again because drawing the objects may have changed it. The front layer comes after them
    // so that it can hide them.
    graphics->centred = false;
    if (sliding) {
        sliding->drawFront(*graphics);
    } else if (stage->currentMap) {
        stage->currentMap->drawFront(graphics);
    }
    gaugeDisplay->draw(graphics);
    comboDisplay->draw(graphics);
    skillNameBanner->draw(graphics);
}

void ActionScene::draw(DirectGraphics* graphics) {
    if (!objectManager || !stage || !blackTexture) {
        return; // never created
    }
    graphics->startSprite();
    // If the batch did not begin, the sprites are skipped, but the closing calls below still run.
    if (graphics->spriteBegun) {
        if (flags & PLAYING) {
            if (fillScreen) {
                drawFullScreen(graphics, fillColor.toARGB());
            } else {
                drawStage(graphics);
            }
            missionParts->draw(graphics);
            startParts->draw(graphics);
            if ((flags & (REVEALING | COVERING)) && effectLayer->effect) {
                effectLayer->effect->draw(*graphics);
            }
        }
        if (flags & (FADING_IN | ENDING)) {
            // White leaves the texture's colour as it is; the strength of the fade lies in its
            // alpha, set by stepFadeIn and stepEnding.
            drawFullScreen(graphics, 0xFFFFFFFFu);
        }
        // Drawn after the fade, so the clear picture shows on the black screen.
        clearParts->draw(graphics);
        if (flags & PAUSED) {
            pauseScreen->draw(graphics);
        }
    }
    graphics->endSprite();
    // Additive and other queued quads show only while the stage plays
    // undisturbed: not during fades, the pause or a wipe.
    graphics->flushQuads((flags & (FADING_IN | ENDING | PAUSED | REVEALING | COVERING)) != 0);
    graphics->centred = false;
}

} // namespace suiryo::action
