#pragma once

#include "foundation/string/LString.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::gfx {
class Device;
}
namespace llib::dxt {
class DirectGraphics;
namespace material {
class Texture;
class TextureCache;
} // namespace material
namespace event {
class InputInterface;
}
} // namespace llib::dxt
namespace llib::sound {
class ISound;
class SoundManager;
} // namespace llib::sound
namespace suiryo {
class Setting;
}
namespace suiryo::action::data {
class PlayerData;
}
namespace suiryo::action::obj {
class ActionObject;
class CharaObject;
} // namespace suiryo::action::obj
namespace suiryo::action::attack {
class AttackObject;
}
namespace suiryo::action::enemy {
class Enemy;
}
namespace suiryo::action::item {
class Item;
class SpecialItem;
class EvilSpirit;
class EvilSpiritReceiver;
} // namespace suiryo::action::item
namespace suiryo::action::player {
class Player;
}
namespace suiryo::action::hud {
class EnemyLifeDisplay;
}
namespace suiryo::action {
struct SceneLink;
}
namespace suiryo::action::stage {
class StageData;
}
namespace suiryo::action::map {
class Map;
}

namespace suiryo::action::manager {

struct ViewPort;
class ObjectManager;

// Adds a picture to the manager's texture cache under its name; false when
// the name is present already (the caller then deletes its texture).
[[nodiscard]] bool registerTexture(const llib::LString& name, ObjectManager& manager,
                                   llib::dxt::material::Texture* texture);
// The cached picture of the name (null when it was never preloaded).
llib::dxt::material::Texture* findTexture(const llib::LString& name, ObjectManager& manager);

// Owns every object of a running action stage, steps them once per frame in a
// fixed order, runs the collision passes, moves the camera and draws them.
//
// The concrete classes are reached through a few factories (the player, the
// enemy kinds, the item and spirit picture preloads) so that the passes can
// be driven with fake objects; the constructor installs the real ones.
class ObjectManager {
public:
    using PlayerFactory = std::function<player::Player*()>;
    using EnemyFactory = std::function<enemy::Enemy*(std::int32_t id)>;
    using PicturePreload = std::function<void(platform::gfx::Device*)>;
    using LifeDisplayFactory = std::function<hud::EnemyLifeDisplay*(platform::gfx::Device*)>;
    using ReceiverPictureLoad =
        std::function<llib::dxt::material::Texture*(platform::gfx::Device*)>;

    // Ids of the enemy kinds (the values of an enemy-layer cell).
    static constexpr std::int32_t kFirstEnemyId = 1;
    static constexpr std::int32_t kLastEnemyId = 7;

    ObjectManager();
    // Virtual so that a subclass (one that preloads other enemies) is deleted
    // whole through this type.
    virtual ~ObjectManager();
    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // player = a new player character adopted by this manager (gravity 2.0,
    // the progress record linked).
    void createPlayer();
    // A new enemy of the kind; IllegalArgumentException
    // "不正な敵IDが指定されました。" for an id outside 1 to 7.
    enemy::Enemy* createEnemy(std::int32_t id);
    // One instance of every enemy kind into all_enemy, for create's preload.
    virtual void preloadEnemies();
    // Preloads every picture and sound of the stage's objects; after the
    // stage list was loaded and the player made.
    void create(platform::gfx::Device* device);

    // One frame; true when the player's death sequence has ended or it fell
    // below the map. input may be null (no buttons are read then).
    bool update(llib::dxt::event::InputInterface* input);
    void draw(llib::dxt::DirectGraphics& graphics);

    void followCamera();
    std::int32_t clampCameraY(std::int32_t y, std::int32_t mapHeight) const;
    bool isOnScreen(const obj::ActionObject& object) const;
    void shiftWorld(std::int32_t dx, std::int32_t dy);
    void startSkillBanner(llib::dxt::material::Texture* picture);
    std::int32_t sumCombo();

    // The frame passes, in the order update runs them.
    bool stepChara(obj::CharaObject& chara);
    void activateEnemies();
    void pushBodies();
    void keepPlayerInsideMap(std::int32_t dx);
    void checkAttackHits();
    void checkPickups();
    void absorbSpirits();
    void preloadItemPictures(platform::gfx::Device* device);
    void preloadSpiritPicture(platform::gfx::Device* device);

    // Empties every object list of the current map, enemies first (an enemy
    // may still touch the attack it moves when it is deleted), then attacks,
    // effects, items and spirits. Scrolls are only forgotten, except dropped
    // ones (value 0), which nobody else owns and which are deleted. Used when
    // a map is entered, when a stage restarts, and by the destructor.
    void clearObjects();

    // The stage's current map, or null without a stage.
    map::Map* currentMap() const;
    // The button masks of the settings (the defaults without settings).
    std::int32_t attackMask() const;
    std::int32_t jumpMask() const;
    std::int32_t skillMask() const;
    std::int32_t soakMask() const;
    std::int32_t liberateMask() const;

    std::int32_t comboCount = 0;
    // Set when a move event starts a transition with Up held, cleared by the
    // first frame read without Up: a door takes a new press, so Up held
    // through a door does not send the player straight back through the door
    // it arrived at.
    bool upHeldSinceMove = false;
    player::Player* player = nullptr;
    llib::dxt::material::TextureCache* textureCache = nullptr;
    ViewPort* viewPort = nullptr;
    Setting* setting = nullptr;
    data::PlayerData* playerData = nullptr;
    stage::StageData* stage = nullptr;
    item::EvilSpiritReceiver* spiritReceiver = nullptr;
    hud::EnemyLifeDisplay* enemyLifeDisplay = nullptr;
    std::vector<enemy::Enemy*> enemy;
    std::vector<enemy::Enemy*> active_enemy;
    std::vector<enemy::Enemy*> all_enemy;
    std::vector<attack::AttackObject*> attack_player;
    std::vector<attack::AttackObject*> attack_enemy;
    std::vector<obj::ActionObject*> attack_effect;
    std::vector<item::Item*> heal_item;
    std::vector<item::SpecialItem*> scrolls;
    std::vector<item::EvilSpirit*> sprits;
    SceneLink* sceneLink = nullptr;
    llib::sound::ISound* healSound = nullptr;
    llib::sound::ISound* specialSound = nullptr;
    llib::sound::SoundManager* soundManager = nullptr;

    // The seams; the constructor installs the real classes.
    PlayerFactory playerFactory;
    EnemyFactory enemyFactory;
    PicturePreload itemPicturePreload;
    PicturePreload spiritPicturePreload;
    LifeDisplayFactory lifeDisplayFactory;
    ReceiverPictureLoad receiverPictureLoad;

private:
    void readPlayerInput(llib::dxt::event::InputInterface& input, std::int32_t mask);
    void placeReceiver();
    void stepEnemies();
    void stepSpirits();
    void setScreenPositions();
};

} // namespace suiryo::action::manager
