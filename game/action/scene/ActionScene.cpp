/*
 * Builds, restarts and frees the action stage that the scene's update and draw work on. create
 * runs build, which makes the parts, loads their pictures and enters the first map, and then
 * placePlayer sets the player on the entry point. restartStage goes through placePlayer too, but
 * keeps the loaded pictures, the gauges and the music. The parts hold raw pointers to each other
 * while this scene owns them, so the order in build and in release matters. The flags and
 * fadeCounter set here choose what the next update does.
 */
#include "game/action/scene/ActionScene.h"

#include "adventure/effect/ScreenEffectLayer.h"
#include "foundation/excp/Exception.h"
#include "foundation/util/LMessageBox.h"
#include "framework/cache/TextureCache.h"
#include "framework/graphics/Texture.h"
#include "framework/input/InputInterface.h"
#include "framework/scene/SceneList.h"
#include "game/action/hud/AlphaParts.h"
#include "game/action/hud/ComboDisplay.h"
#include "game/action/hud/FlowerGauge.h"
#include "game/action/hud/GaugeDisplay.h"
#include "game/action/hud/LifeGauge.h"
#include "game/action/hud/SkillBackground.h"
#include "game/action/hud/SkillGauge.h"
#include "game/action/hud/SkillNameBanner.h"
#include "game/action/hud/TalkDisplay.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/manager/ViewPort.h"
#include "game/action/pause/ItemArea.h"
#include "game/action/pause/PauseScreen.h"
#include "game/action/pause/SelectIcon.h"
#include "game/action/player/Player.h"
#include "game/action/scene/SceneLink.h"
#include "game/action/stage/StageData.h"
#include "game/data/Setting.h"
#include "platform/fs/FileSystem.h"
#include "platform/time/Clock.h"
#include "sound/ISound.h"
#include "sound/SoundManager.h"

namespace suiryo::action {

using llib::dxt::material::Texture;

namespace {

// Longer paths are handed on as no text, as the file layer's buffers would.
constexpr std::size_t kPathLimit = 1024;

} // namespace

// setting is used without a test later on, so it must not be null; a null owner is taken below to
// mean no sound. The parts stay null until create runs.
ActionScene::ActionScene(llib::dxt::SceneList* owner, Setting* setting,
                         data::PlayerData* playerData, const llib::LString& stageListPath)
    : Scene(owner), stageListPath(stageListPath), setting(setting), playerData(playerData) {
    fillColor.clear();
    ActionScene::init();
}

ActionScene::~ActionScene() {
    // A destructor cannot dispatch to a subclass, so the call names the class. After an earlier
    // release the pointers are null, and resetting them again does nothing.
    ActionScene::release();
}

void ActionScene::init() {
    fadeCounter = 0;
    // The value is 0x3, and stepPlaying runs the objects only when flags equals PLAYING alone, so
    // the stage is drawn but stands still until the fade ends.
    flags = FADING_IN | PLAYING;
    fillScreen = false;
    fillColor = llib::awt::Color(0, 0, 0, 255);
    bgm = nullptr;
}

void ActionScene::registerButtons(llib::dxt::event::InputInterface* input) {
    if (!input) {
        return;
    }
    for (const std::int32_t mask : {1, 2, 4, 8, setting->attack, setting->skill, setting->soak}) {
        input->configure(mask, 0, 0, 0, 0);
    }
    input->configure(setting->jump, 4, 0, 0, 0);
    input->configure(setting->pause, 0, 0, 0, 0);
    input->configure(0x1000, 0, 0, 0, 0);
    input->configure(0x800, 0, 0, 0, 0);
}

// A missing file ends the creation: the box names it, and false lets the
// scene list report that the stage cannot be played (the parts made so far
// are freed by release). Stage content too large for memory ends it the
// same way, through Scene::createOrRaise.
bool ActionScene::create(platform::WindowHandle*, platform::gfx::Device* device) {
    // build passes screenWidth and screenHeight to the view port and the parts, so the size is
    // settled first.
    SetSize(device);
    try {
        build(device);
    } catch (const llib::excp::FileNotFoundException& e) {
        llib::util::LMessageBox::error(createLocation(), e.getMessage());
        return false;
    }
    // Needs the player, stage and view port from build, so a failed build returns before it.
    placePlayer();
    return true;
}

// Each step leans on earlier ones: loadStage wires in the scene link from buildParts, createGauges
// reads the player that loadStage makes, and createPauseScreen shares the picture that loadParts
// reads.
void ActionScene::build(platform::gfx::Device* device) {
    blackTexture = std::make_unique<Texture>();
    pauseTexture = std::make_unique<Texture>();
    textureCache = std::make_unique<llib::dxt::material::TextureCache>();
    viewPort = std::make_unique<manager::ViewPort>();
    viewPort->viewWidth = screenWidth;
    viewPort->viewHeight = screenHeight;
    // The margins stay zero while the first map is entered; loadStage raises them to 100
    // afterwards.
    viewPort->marginX = 0;
    viewPort->marginY = 0;
    objectManager = std::make_unique<manager::ObjectManager>();
    stage = createStage();
    buildParts();
    loadParts(device);
    loadStage(device);
    effectLayer->createTexture(device);
    talkDisplay->create(device);
    talkDisplay->visible = true;
    skillBackground->create(device);
    createGauges(device);
    comboDisplay->create(device, screenWidth, screenHeight);
    createPauseScreen(device);
    startMusic();
}

void ActionScene::buildParts() {
    const std::int32_t w = screenWidth;
    const std::int32_t h = screenHeight;
    effectLayer = std::make_unique<lae::adv::effect::ScreenEffectLayer>();
    effectLayer->width = w;
    effectLayer->height = h;
    talkDisplay = std::make_unique<hud::TalkDisplay>();
    talkDisplay->screenWidth = w;
    talkDisplay->screenHeight = h;
    gaugeDisplay = std::make_unique<hud::GaugeDisplay>();
    comboDisplay = std::make_unique<hud::ComboDisplay>();
    pauseScreen = std::make_unique<pause::PauseScreen>();
    // The height comes first here and the width last, unlike the other parts.
    pauseScreen->create(h, playerData, w);
    skillNameBanner = std::make_unique<hud::SkillNameBanner>();
    skillBackground = std::make_unique<hud::SkillBackground>();
    sceneLink = std::make_unique<SceneLink>(this);
    // The three pictures are placed from the middle of the screen. At 640 by 480 the mission
    // picture gets (320, 160), the start picture (320, 255) and the clear picture (320, 220).
    missionParts = std::make_unique<hud::AlphaParts>(w / 2, h / 2 - 80, 8, 5, 30);
    startParts = std::make_unique<hud::AlphaParts>(w / 2, h / 2 + 15, 8, 5, 90);
    clearParts = std::make_unique<hud::AlphaParts>(w / 2, h / 2 - 20, 10, 3, 60);
}

// The black texture is a single opaque pixel that drawFullScreen stretches over the screen; the
// fades change only its alpha.
void ActionScene::loadParts(platform::gfx::Device* device) {
    (void)blackTexture->createColorTexture(device, 1, 1, 0xFF000000u);
    (void)pauseTexture->read(device, u"image/pause.ltx", llib::awt::Color(0u));
    missionParts->loadImage(device, missionImage());
    startParts->loadImage(device, startImage());
    clearParts->loadImage(device, u"image/clear.ltx");
}

void ActionScene::loadStage(platform::gfx::Device* device) {
    // The manager and the stage get their pointers before any map or object is loaded. They borrow
    // them all, so this scene must outlive both.
    objectManager->textureCache = textureCache.get();
    objectManager->viewPort = viewPort.get();
    objectManager->setting = setting;
    objectManager->playerData = playerData;
    objectManager->stage = stage.get();
    objectManager->sceneLink = sceneLink.get();
    objectManager->soundManager = owner ? owner->soundManager : nullptr;
    stage->manager = objectManager.get();
    stage->sceneLink = sceneLink.get();

    // A path of 1023 characters is still passed on, one of 1024 becomes empty.
    stage->loadStageList(stageListPath.size() < kPathLimit ? stageListPath : llib::LString(),
                         device);
    objectManager->createPlayer();
    objectManager->create(device);
    stage->enterMap();
    // The map's size is known only once enterMap has run, and the view port keeps its own copy, so
    // every change of map has to copy it again, as restartStage does.
    viewPort->mapWidth = stage->mapPixelWidth;
    viewPort->mapHeight = stage->mapPixelHeight;
    viewPort->marginX = 100;
    viewPort->marginY = 100;
}

void ActionScene::createGauges(platform::gfx::Device* device) {
    const player::Player* player = objectManager->player;
    // Both gauges start from what createPlayer gave the player, or from -1 without one. The life
    // of 100 that placePlayer sets later reaches the gauge through stepHud.
    const std::int32_t life = player ? player->life : -1;
    const std::int32_t points = player ? player->skillPoints : -1;
    lifeGauge = std::make_unique<hud::LifeGauge>(life, life);
    skillGauge = std::make_unique<hud::SkillGauge>(points, points);
    flowerGauge = std::make_unique<hud::FlowerGauge>();
    lifeGauge->makeBarTexture(device, 0xFFFFFF00u);
    lifeGauge->makeBackBarTexture(device, 0xFFFF0000u);
    skillGauge->makeBarTexture(device, 0xFF00FF00u);
    skillGauge->makeBackBarTexture(device, 0xFFFFA500u);
    flowerGauge->create(device);
    gaugeDisplay->create(device);
    gaugeDisplay->x = 0;
    gaugeDisplay->y = 0;
    // The display only borrows the three gauges, so release frees it before them.
    gaugeDisplay->lifeGauge = lifeGauge.get();
    gaugeDisplay->skillGauge = skillGauge.get();
    gaugeDisplay->flowerGauge = flowerGauge.get();
    lifeGauge->x = 158;
    lifeGauge->y = 59;
    skillGauge->x = 158;
    skillGauge->y = 78;
    flowerGauge->x = 0;
    flowerGauge->y = 0;
    gaugeDisplay->visible = true;
}

void ActionScene::createPauseScreen(platform::gfx::Device* device) {
    pauseScreen->icon->loadImage(device, u"image\\icon_pause.ltx");
    pauseScreen->itemArea->create(device);
    // The pause screen's picture is the file pauseTexture was read from a
    // moment ago, with no key either: it shows those pixels rather than a
    // second decoded copy of them.
    const char16_t* picture = u"image\\pause.ltx";
    // The two paths differ only in their separators. If they resolve to different files, or the
    // background cannot share the texture, the picture is read from the file instead.
    if (platform::fs::resolve(picture) != platform::fs::resolve(u"image/pause.ltx") ||
        !pauseScreen->background->sharePicture(device, *pauseTexture)) {
        (void)pauseScreen->background->read(device, picture, llib::awt::Color(0u));
    }
    // The attack button doubles as the confirm button in the pause screen.
    pauseScreen->decideKey = setting->attack;
    pauseScreen->pauseKey = setting->pause;
}

// Only sets the volumes and fetches the music; stepFadeIn starts it once the stage is visible.
void ActionScene::startMusic() {
    llib::sound::SoundManager* sounds = owner ? owner->soundManager : nullptr;
    if (!sounds) {
        return;
    }
    sounds->setBGMVolume(setting->bgmVolume);
    sounds->setSEVolume(setting->seVolume);
    // Null (and no music) when the manager refuses the name.
    bgm = sounds->getBGM(bgmName());
}

// Serves both the first start and the restart, so it clears whatever movement and state the last
// attempt left.
void ActionScene::placePlayer() {
    player::Player* player = objectManager ? objectManager->player : nullptr;
    if (!player || !stage || !viewPort) {
        return;
    }
    player->receiver = objectManager->spiritReceiver;
    player->liberationLength = 1000;
    player->vx = 0.0f;
    player->vy = 0.0f;
    player->flags = 0;
    player->extraVx = 0.0f;
    player->frameCounter = 0;
    player->accelY = 0.0f;
    player->screenX = player->screenY = 0;
    player->x = player->y = 0;
    // reset runs on a player already cleared to zero. The entry position, the direction and the
    // life are written after it, so they hold whatever reset does to them.
    player->reset();
    player->x = stage->entryX;
    player->y = stage->entryY;
    // The scroll must follow the new position before the screen position is taken from it: x 500
    // with scrollX 180 gives screenX 320.
    objectManager->followCamera();
    player->screenX = player->x - viewPort->scrollX;
    player->screenY = player->y - viewPort->scrollY;
    player->facingRight = true;
    player->life = 100;
    objectManager->followCamera();
}

// Owns the effect from the call on, so it is deleted when there is no layer to take it.
void ActionScene::startScreenEffect(lae::adv::effect::ShiftEffect* effect) {
    if (!effect || !effectLayer) {
        delete effect;
        return;
    }
    // The toggles fit a cover followed by a reveal. From plain play, 0x02, a cover gives 0x02 ^
    // 0x40 | 0x80 = 0xC2; the reveal after it gives 0xC2 ^ 0x80 | 0x40 = 0x42. stepPlaying tests
    // COVERING first, so 0xC2 runs as a cover.
    if (effect->in) {
        flags ^= COVERING;
        flags |= REVEALING;
    } else {
        flags ^= REVEALING;
        flags |= COVERING;
    }
    effectLayer->install(effect);
    // A reveal has to uncover the stage, so the plain fill left from the end of the cover is
    // switched off.
    if (flags & REVEALING) {
        fillScreen = false;
    }
}

// Only the bit changes on resuming, so fades and transitions go on from where they stopped. The
// pause screen is opened afresh each time, and the music is left alone.
void ActionScene::togglePause() {
    if (flags & PAUSED) {
        flags &= ~PAUSED;
        return;
    }
    flags |= PAUSED;
    if (pauseScreen) {
        pauseScreen->open();
    }
}

void ActionScene::restartStage() {
    // Same state as init, but bgm is kept so that stepFadeIn can play it again. stepEnding has
    // left the black texture opaque, so the new fade starts from black.
    fillScreen = false;
    fadeCounter = 0;
    flags = FADING_IN | PLAYING;
    if (bgm) {
        (void)bgm->stop();
    }
    // Enemies go before the attacks they may still point at.
    objectManager->clearObjects();
    stage->selectMap();
    // The view port needs the new map's size before placePlayer moves the camera.
    viewPort->mapWidth = stage->mapPixelWidth;
    viewPort->mapHeight = stage->mapPixelHeight;
    placePlayer();
    // playStep tests the life gauge before stepHud hands it the new life, so a gauge still at zero
    // could end play again in its first frame.
    lifeGauge->refill();
    skillGauge->refill();
    platform::clock().sleep(1000);
}

// The stage and the objects go before the pictures they point into, the
// link after both.
void ActionScene::release() {
    // The pause screen may share the picture of pauseTexture, so it is freed well before it.
    pauseScreen.reset();
    skillNameBanner.reset();
    comboDisplay.reset();
    gaugeDisplay.reset();
    flowerGauge.reset();
    skillGauge.reset();
    lifeGauge.reset();
    talkDisplay.reset();
    clearParts.reset();
    startParts.reset();
    missionParts.reset();
    effectLayer.reset();
    skillBackground.reset();
    stage.reset();
    objectManager.reset();
    sceneLink.reset();
    viewPort.reset();
    textureCache.reset();
    pauseTexture.reset();
    blackTexture.reset();
    // The sound manager owns the music and empties its cache on a switch.
    bgm = nullptr;
}

} // namespace suiryo::action
