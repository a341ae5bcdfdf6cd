/*
 * Makes, preloads, draws and frees the objects of an action stage, and places the camera over its
 * map. Setting up has an order: the texture cache and sound manager are linked, createPlayer and
 * preloadEnemies run, and then create loads pictures and sounds through those objects. Pictures go
 * into the cache under their file names, where objects made later find them. The object lists own
 * what they hold, except that scrolls are deleted here only when their value is 0.
 */
#include "game/action/manager/ObjectManager.h"

#include "foundation/excp/Exception.h"
#include "foundation/util/VectorUtil.h"
#include "framework/awt/Color.h"
#include "framework/cache/TextureCache.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "framework/input/InputInterface.h"
#include "game/action/attack/AttackObject.h"
#include "game/action/enemy/Enemy.h"
#include "game/action/enemy/EnemyFactory.h"
#include "game/action/hud/EnemyLifeDisplay.h"
#include "game/action/hud/SkillNameBanner.h"
#include "game/action/item/Cherry.h"
#include "game/action/item/EvilSpirit.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/item/Scrolls.h"
#include "game/action/manager/ViewPort.h"
#include "game/action/map/Map.h"
#include "game/action/player/Kaya.h"
#include "game/action/scene/ActionScene.h"
#include "game/action/scene/SceneLink.h"
#include "game/action/stage/StageData.h"
#include "game/data/Setting.h"
#include "platform/debug/DebugOutput.h"
#include "sound/ISound.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace suiryo::action::manager {

using llib::dxt::material::Texture;

namespace {

constexpr float kGravityScale = 2.0f;

// Deletes every object of an owning list, first to last, then traces it.
template <typename T> void deleteList(std::vector<T*>& list, const char* trace) {
    // The list must come back empty: all_enemy is passed to deleteAll by create and again by the
    // destructor, and pointers left in it would be deleted twice.
    llib::util::deleteAll(list);
    if (trace != nullptr) {
        platform::debugOutput(trace);
    }
}

// Forgets the scrolls; a dropped one (value 0) belongs to nobody else.
void forgetScrolls(std::vector<item::SpecialItem*>& scrolls) {
    for (item::SpecialItem* scroll : scrolls) {
        if (scroll->value == 0) {
            delete scroll;
        }
    }
    scrolls.clear();
}

template <typename T>
void preloadTemporary(T&& temporary, ObjectManager& manager, platform::gfx::Device* device) {
    // The manager has to be set first, because preloadTexture registers the picture through it.
    // The temporary then goes away while the picture stays in the cache.
    temporary.manager = &manager;
    temporary.preloadTexture(device);
}

} // namespace

// Without a cache the answer is false as well, so the caller keeps the texture and has to delete
// it in both cases.
bool registerTexture(const llib::LString& name, ObjectManager& manager, Texture* texture) {
    if (manager.textureCache == nullptr) {
        return false;
    }
    return manager.textureCache->add(name, texture);
}

Texture* findTexture(const llib::LString& name, ObjectManager& manager) {
    if (manager.textureCache == nullptr) {
        return nullptr;
    }
    return manager.textureCache->get(name);
}

// The two picture preloads capture this, which stays valid because the manager can be neither
// copied nor moved. Replacing a factory after construction is enough to run the manager with other
// objects.
ObjectManager::ObjectManager() : spiritReceiver(new item::EvilSpiritReceiver()) {
    playerFactory = [] { return new player::Kaya(); };
    enemyFactory = [](std::int32_t id) { return enemy::makeEnemy(id); };
    itemPicturePreload = [this](platform::gfx::Device* device) {
        preloadTemporary(item::Cherry(), *this, device);
        preloadTemporary(item::RengeNoSho(1), *this, device);
    };
    spiritPicturePreload = [this](platform::gfx::Device* device) {
        preloadTemporary(item::EvilSpirit(0), *this, device);
    };
    lifeDisplayFactory = [](platform::gfx::Device* device) {
        auto* display = new hud::EnemyLifeDisplay();
        display->create(device);
        return display;
    };
    receiverPictureLoad = [](platform::gfx::Device* device) {
        auto* texture = new Texture();
        try {
            (void)texture->read(device, u"image/power_piece.ltx", llib::awt::Color(0u));
        } catch (...) {
            delete texture;
            throw;
        }
        // The caller takes ownership; create hands the texture to the spirit receiver, which
        // deletes it.
        return texture;
    };
}

ObjectManager::~ObjectManager() {
    // The player goes first, while the receiver it points at still exists. Enemies go before the
    // attack lists for the reason given at clearObjects.
    delete player;
    delete spiritReceiver;
    delete enemyLifeDisplay;
    platform::debugOutput("ObjectManager::~ObjectManager()_Displays\n");
    deleteList(enemy, "ObjectManager::~ObjectManager()_enemy\n");
    deleteList(active_enemy, "ObjectManager::~ObjectManager()_active_enemy\n");
    deleteList(all_enemy, "ObjectManager::~ObjectManager()_all_enemy\n");
    deleteList(attack_player, "ObjectManager::~ObjectManager()_attack_player\n");
    deleteList(attack_enemy, "ObjectManager::~ObjectManager()_attack_enemy\n");
    deleteList(attack_effect, "ObjectManager::~ObjectManager()_attack_effect\n");
    deleteList(heal_item, "ObjectManager::~ObjectManager()_heal_item\n");
    deleteList(sprits, "ObjectManager::~ObjectManager()_sprits\n");
    forgetScrolls(scrolls);
}

// The player, the receiver, the life display and all_enemy stay, so the manager can go on with
// another map.
void ObjectManager::clearObjects() {
    deleteList(enemy, nullptr);
    deleteList(active_enemy, nullptr);
    deleteList(attack_player, nullptr);
    deleteList(attack_enemy, nullptr);
    deleteList(attack_effect, nullptr);
    deleteList(heal_item, nullptr);
    deleteList(sprits, nullptr);
    forgetScrolls(scrolls);
}

void ObjectManager::createPlayer() {
    delete player;
    player = playerFactory();
    player->manager = this;
    player->gravityScale = kGravityScale;
    // The pointer is copied as it is now, so playerData must be set on the manager before this
    // call.
    player->playerData = playerData;
    player->receiver = spiritReceiver;
}

enemy::Enemy* ObjectManager::createEnemy(std::int32_t id) {
    enemy::Enemy* made = nullptr;
    // The range is tested before the factory is called, so no factory sees an id outside it. A
    // factory that returns null leads to the same exception.
    if (id >= kFirstEnemyId && id <= kLastEnemyId) {
        made = enemyFactory(id);
    }
    if (made == nullptr) {
        throw llib::excp::IllegalArgumentException(u"不正な敵IDが指定されました。");
    }
    made->manager = this;
    made->gravityScale = kGravityScale;
    return made;
}

void ObjectManager::preloadEnemies() {
    for (std::int32_t id = kFirstEnemyId; id <= kLastEnemyId; ++id) {
        all_enemy.push_back(createEnemy(id));
    }
}

void ObjectManager::create(platform::gfx::Device* device) {
    delete enemyLifeDisplay;
    // Cleared before the factory runs: if that throws, the destructor finds null instead of a
    // display already deleted. The receiver's pieceTexture is handled the same way below.
    enemyLifeDisplay = nullptr;
    enemyLifeDisplay = lifeDisplayFactory(device);
    if (player != nullptr) {
        player->preloadAll(device);
        if (soundManager != nullptr) {
            player->loadSounds(*soundManager);
        }
    }
    for (enemy::Enemy* kind : all_enemy) {
        kind->preloadAll(device);
        if (soundManager != nullptr) {
            kind->loadSounds(*soundManager);
        }
    }
    // These instances served only to preload their kind and are not needed after the loop.
    llib::util::deleteAll(all_enemy);
    preloadItemPictures(device);
    preloadSpiritPicture(device);
    delete spiritReceiver->pieceTexture;
    spiritReceiver->pieceTexture = nullptr;
    spiritReceiver->pieceTexture = receiverPictureLoad(device);
    if (soundManager != nullptr) {
        healSound = soundManager->getSE(u"sound/heal.wav");
        specialSound = soundManager->getSE(u"sound/special.wav");
    }
}

void ObjectManager::preloadItemPictures(platform::gfx::Device* device) {
    itemPicturePreload(device);
}

void ObjectManager::preloadSpiritPicture(platform::gfx::Device* device) {
    spiritPicturePreload(device);
}

map::Map* ObjectManager::currentMap() const {
    return stage != nullptr ? stage->currentMap : nullptr;
}

std::int32_t ObjectManager::attackMask() const {
    // Without settings the five masks are 16, 32, 64, 128 and 256, a separate bit for each button.
    return setting != nullptr ? setting->attack : 16;
}
std::int32_t ObjectManager::jumpMask() const {
    return setting != nullptr ? setting->jump : 32;
}
std::int32_t ObjectManager::skillMask() const {
    return setting != nullptr ? setting->skill : 64;
}
std::int32_t ObjectManager::soakMask() const {
    return setting != nullptr ? setting->soak : 128;
}
std::int32_t ObjectManager::liberateMask() const {
    return setting != nullptr ? setting->liberate : 256;
}

void ObjectManager::followCamera() {
    if (viewPort == nullptr || player == nullptr) {
        return;
    }
    ViewPort& v = *viewPort;
    // A locked axis keeps its present scroll, which is still passed on to the map below.
    if (!v.lockX) {
        // The two halves differ only for an odd view width: with 641 the camera sits 320 left of a
        // player facing right and 321 left of one facing left.
        std::int32_t x0 =
            player->x - (player->facingRight ? v.viewWidth / 2 : v.viewWidth - v.viewWidth / 2);
        x0 = std::max(x0, 0);
        // With a map of 1000, a view of 640 and the player at 900, x0 is 580 and is pulled back to
        // 360. This test comes after the one for 0, so a map narrower than the view gives a
        // negative scroll: 600 - 640 = -40.
        if (x0 + v.viewWidth > v.mapWidth) {
            x0 = v.mapWidth - v.viewWidth;
        }
        v.scrollX = x0;
    }
    if (!v.lockY) {
        std::int32_t y0 = std::max(player->y - v.viewHeight / 2, 0);
        if (y0 + v.viewHeight > v.mapHeight) {
            y0 = v.mapHeight - v.viewHeight;
        }
        v.scrollY = y0;
    }
    if (map::Map* current = currentMap()) {
        current->setScroll(v.scrollX, v.scrollY);
    }
}

// Works out the vertical scroll for a given y without moving the camera; a negative y stands for
// the player's own position. With y 500, a view height of 480 and a map height of 600, the 260
// first found is limited to 120.
std::int32_t ObjectManager::clampCameraY(std::int32_t y, std::int32_t mapHeight) const {
    if (y < 0 && player != nullptr) {
        y = player->y;
    }
    const std::int32_t viewHeight = viewPort != nullptr ? viewPort->viewHeight : 0;
    const std::int32_t s = std::max(y - viewHeight / 2, 0);
    return s + viewHeight > mapHeight ? mapHeight - viewHeight : s;
}

bool ObjectManager::isOnScreen(const obj::ActionObject& object) const {
    // Without a view port everything counts as on screen.
    if (viewPort == nullptr) {
        return true;
    }
    const ViewPort& v = *viewPort;
    // The far sides reach one cell further than the near ones, and the limits themselves count as
    // inside. With scroll 100, view 640, margin 50 and a cell 32 wide, x may run from 50 to 822.
    const bool inX = object.x >= v.scrollX - v.marginX &&
                     object.x <= v.scrollX + v.viewWidth + v.marginX + object.cellWidth();
    const bool inY = object.y >= v.scrollY - v.marginY &&
                     object.y <= v.scrollY + v.viewHeight + v.marginY + object.cellHeight();
    return inX && inY;
}

void ObjectManager::startSkillBanner(Texture* picture) {
    // The banner belongs to the scene, so the call does nothing until a scene with a banner is
    // linked. A null picture is passed on and hides a banner that is showing.
    if (sceneLink == nullptr || sceneLink->scene == nullptr || !sceneLink->scene->skillNameBanner) {
        return;
    }
    if (picture != nullptr) {
        picture->setAlpha(255);
    }
    sceneLink->scene->skillNameBanner->start(picture);
}

// The combo lasts as long as at least one active enemy has its HIT flag. Each count is moved into
// the total and set to 0, so no hit is added twice: a combo of 3 with new counts of 2 and 1
// becomes 6, and stays 6 on the next call if nothing new lands.
std::int32_t ObjectManager::sumCombo() {
    const bool anyHit =
        std::any_of(active_enemy.begin(), active_enemy.end(),
                    [](const enemy::Enemy* e) { return (e->flags & obj::HIT) != 0; });
    if (!anyHit) {
        comboCount = 0;
        return comboCount;
    }
    for (enemy::Enemy* e : active_enemy) {
        comboCount += e->hitCount;
        e->hitCount = 0;
    }
    return comboCount;
}

void ObjectManager::draw(llib::dxt::DirectGraphics& graphics) {
    // Set on each call, so the objects do not depend on what earlier drawing left in the flag.
    graphics.centred = true;
    if (player != nullptr) {
        (void)player->draw(graphics);
    }
    const auto drawAll = [&graphics](auto& list) {
        for (auto* object : list) {
            (void)object->draw(graphics);
        }
    };
    // Only active enemies are drawn; those in the enemy list are left out.
    drawAll(active_enemy);
    drawAll(attack_player);
    drawAll(attack_enemy);
    drawAll(attack_effect);
    drawAll(heal_item);
    drawAll(scrolls);
    drawAll(sprits);
    (void)spiritReceiver->draw(graphics);
}

} // namespace suiryo::action::manager
