/*
 * Carries out a stage's requests on the running game: object and player work goes to the stage's
 * object manager, scene flags and screen effects go through the scene link. Manager and link are
 * looked up through the stage at the time of each call, so they can be set after the host is
 * built. Enemies and scrolls made here are wired to the manager first and enter its lists as raw
 * pointers.
 */
#include "game/action/stage/ManagerStageHost.h"

#include "adventure/effect/ScreenEffectLayer.h"
#include "game/action/enemy/Enemy.h"
#include "game/action/item/Scrolls.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/manager/ViewPort.h"
#include "game/action/obj/ObjectFlags.h"
#include "game/action/player/Player.h"
#include "game/action/scene/ActionScene.h"
#include "game/action/scene/SceneLink.h"
#include "game/action/stage/StageData.h"
#include "game/data/PlayerData.h"

#include <algorithm>
#include <memory>

namespace suiryo::action::stage {

namespace {

// Enemies waiting in a map fall twice as fast as the standard.
constexpr float kEnemyGravityScale = 2.0f;

} // namespace

void ManagerStageHost::setSceneFlags(std::int32_t flags) {
    stage.sceneLink->scene->flags = flags;
}

void ManagerStageHost::startScreenEffect(lae::adv::effect::ShiftEffect* effect) {
    stage.sceneLink->scene->startScreenEffect(effect);
}

// Null when the scene has no layer yet. EffectMapShifter compares this pointer with its own effect
// before reading it, so null counts as finished.
const lae::adv::effect::ShiftEffect* ManagerStageHost::currentScreenEffect() const {
    const auto& layer = stage.sceneLink->scene->effectLayer;
    return layer ? layer->effect : nullptr;
}

void ManagerStageHost::preloadEnemies() {
    stage.manager->preloadEnemies();
}

// Without a view port the size is dropped, not kept for later.
void ManagerStageHost::setMapSize(std::int32_t width, std::int32_t height) {
    if (stage.manager->viewPort != nullptr) {
        stage.manager->viewPort->mapWidth = width;
        stage.manager->viewPort->mapHeight = height;
    }
}

void ManagerStageHost::emptyObjectLists() {
    stage.manager->clearObjects();
}

void ManagerStageHost::spawnEnemy(std::int32_t kind, std::int32_t centreX, std::int32_t centreY) {
    manager::ObjectManager& m = *stage.manager;
    // Owns the enemy until the release below, so an exception while its animations load or in
    // onSpawn frees it.
    std::unique_ptr<enemy::Enemy> made(m.createEnemy(kind));
    made->gravityScale = kEnemyGravityScale;
    made->x = centreX;
    made->y = centreY;
    made->manager = &m;
    made->loadAnimations();
    made->lifeDisplay = m.enemyLifeDisplay;
    made->onSpawn();
    m.enemy.push_back(made.release());
}

void ManagerStageHost::shiftWorld(std::int32_t dx, std::int32_t dy) {
    stage.manager->shiftWorld(dx, dy);
}

void ManagerStageHost::updateWithoutInput() {
    (void)stage.manager->update(nullptr);
}

void ManagerStageHost::placePlayer(std::int32_t x, std::int32_t y) {
    if (stage.manager->player != nullptr) {
        stage.manager->player->x = x;
        stage.manager->player->y = y;
    }
}

// With no player the answer is the same as facing left.
bool ManagerStageHost::playerFacesRight() const {
    return stage.manager->player != nullptr && stage.manager->player->facingRight;
}

// Any kind other than Tenge yields the second scroll. The caller receives a raw pointer it must
// give back through deleteScroll.
item::SpecialItem* ManagerStageHost::makeScroll(StageScroll kind, platform::gfx::Device* device) {
    std::unique_ptr<item::SpecialItem> made;
    if (kind == StageScroll::Tenge) {
        made = std::make_unique<item::TengeNoSho>();
    } else {
        made = std::make_unique<item::MitibikiNoSho>();
    }
    made->manager = stage.manager;
    made->preloadTexture(device);
    made->loadImage();
    return made.release();
}

// The stage goes before the manager: a scroll still placed in the current
// map leaves the manager's list first, so that the manager never reads it.
void ManagerStageHost::deleteScroll(item::SpecialItem* scroll) {
    if (stage.manager != nullptr) {
        auto& placed = stage.manager->scrolls;
        // Compares pointers only, so a scroll that was never placed leaves the list unchanged.
        placed.erase(std::remove(placed.begin(), placed.end(), scroll), placed.end());
    }
    delete scroll;
}

bool ManagerStageHost::isScrollTaken(const item::SpecialItem* scroll) const {
    return (scroll->flags & obj::REMOVED) != 0;
}

void ManagerStageHost::markScrollTaken(item::SpecialItem* scroll) {
    // Replaces the whole flag word, so other flags set on the scroll are cleared too.
    scroll->flags = obj::REMOVED;
}

void ManagerStageHost::placeScroll(item::SpecialItem* scroll, std::int32_t centreX,
                                   std::int32_t centreY) {
    scroll->manager = stage.manager;
    scroll->x = centreX;
    scroll->y = centreY;
    scroll->loadImage();
    // The list gets a plain pointer; deleteScroll removes it before the scroll is freed.
    stage.manager->scrolls.push_back(scroll);
}

bool ManagerStageHost::skillFlag(std::int32_t number) const {
    const data::PlayerData* progress = stage.manager->playerData;
    if (progress == nullptr) {
        return false;
    }
    const bool flags[] = {progress->hasSkillN,  progress->hasSkillF,  progress->hasSkillU,
                          progress->hasSkillD,  progress->hasSkillJN, progress->hasSkillJF,
                          progress->hasSkillJU, progress->hasSkillJD};
    // Numbers count from 1, so 3 reads flags[2], hasSkillU. The range test comes first and keeps 0
    // or 9 from indexing outside the array; both give false.
    return number >= 1 && number <= 8 && flags[number - 1];
}

} // namespace suiryo::action::stage
