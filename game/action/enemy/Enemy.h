#pragma once

#include "game/action/obj/CharaObject.h"

#include <cstdint>
#include <memory>

namespace suiryo::action::hud {
class EnemyLifeDisplay;
} // namespace suiryo::action::hud

namespace suiryo::action::attack {
class AttackObject;
} // namespace suiryo::action::attack

namespace suiryo::action::item {
class Cherry;
} // namespace suiryo::action::item

namespace suiryo::action::enemy {

using obj::ActionObject;
using obj::CharaObject;
using obj::DirectGraphics;
using obj::Texture;
using obj::TextureHolder;

// The behaviour states of an enemy (Enemy::aiState).
inline constexpr std::int32_t AI_SEARCH = 0x35001; // idle until the player is in sight
inline constexpr std::int32_t AI_CHASE = 0x35002;  // move toward the player
inline constexpr std::int32_t AI_ATTACK = 0x35003; // run the attack until it ends
inline constexpr std::int32_t AI_RETURN = 0x35004; // fly back (flying enemies)
inline constexpr std::int32_t AI_REST = 0x35005;   // wait, then chase again

// The base of every enemy: a five-state behaviour driven once per frame by
// the object manager with the player's centre, a sight box and an attack box
// around the enemy, an attack animation, a default leap attack, death as a
// stun followed by a fade-out, a default drop and spirit, and the shared life
// bar while hit. A negative half size makes a box unlimited on that axis.
class Enemy : public CharaObject {
public:
    Enemy();
    ~Enemy() override;

    bool hitTest(ActionObject& other) override;
    bool draw(DirectGraphics& graphics) override;
    void loadAnimations() override;
    void preloadAll(platform::gfx::Device* device) override;
    void die() override;
    bool isDead() override;
    bool stepDying() override;
    bool chooseSpecialAnimation(std::int32_t& flagsCopy) override;
    void resetState() override;
    void think() override;
    // One body for every enemy kind: the attack animation, unless current.
    void groundAttackAnimation() override;
    // Enemies have no skills or air attacks: nothing.
    void groundSkillAnimation() override;
    void airAttackAnimation() override;
    void airSkillAnimation() override;

    virtual llib::LString attackImage() = 0;
    virtual void preloadAttackTexture(platform::gfx::Device* device) = 0;
    virtual void chase(std::int32_t playerX, std::int32_t playerY);
    virtual void search(std::int32_t playerX, std::int32_t playerY);
    virtual void idleMove(std::int32_t playerX, std::int32_t playerY);
    // True on arrival.
    virtual bool returnHome();
    virtual void dropItem();
    virtual void releaseSpirits();
    // True when the attack is over.
    virtual bool attack(std::int32_t playerX, std::int32_t playerY);
    virtual void onSpawn();
    // True when the enemy is removed.
    virtual bool runAI(std::int32_t playerX, std::int32_t playerY);
    virtual bool interruptAttack();

    bool isInSight(std::int32_t playerX, std::int32_t playerY) const;
    bool isInAttackRange(std::int32_t playerX, std::int32_t playerY) const;

    bool dying = false;
    std::int32_t aiCounter = 0;
    std::int32_t sightHalfWidth = -1;
    std::int32_t sightHalfHeight = -1;
    std::int32_t attackHalfWidth = -1;
    std::int32_t attackHalfHeight = -1;
    std::unique_ptr<TextureHolder> attackAnimation;
    std::int32_t aiState = AI_SEARCH;
    hud::EnemyLifeDisplay* lifeDisplay = nullptr;

protected:
    // Picture preloads into the manager's cache under the file name; a name
    // that is cached already keeps its first texture.
    void preloadCells(platform::gfx::Device* device, const llib::LString& name,
                      std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t count);
    void preloadSeeThrough(platform::gfx::Device* device, const llib::LString& name);
    void preloadWhole(platform::gfx::Device* device, const llib::LString& name);
    // Makes the holder current with cell 0, framesPerCell, animating and the
    // skipped first advance (how attacks start and end).
    void restartAnimation(TextureHolder* animation, std::int32_t cellFrames);
    // The default cherry drop with the given threshold of rand() % 100.
    void dropCherry(std::int32_t threshold);
    // A cherry of 600 frames at the centre, into the manager's heal items.
    void placeCherry(std::unique_ptr<item::Cherry> cherry);
    // One spirit of the value at (sx, sy).
    void releaseSpirit(std::int32_t value, std::int32_t sx, std::int32_t sy);
    // Queues an enemy attack into the manager's list (owned by it from then on).
    void spawnAttack(attack::AttackObject* attackObject);
};

// The switch of a sight-less enemy: the chase at once.
void chaseAtOnce(Enemy& enemy);

} // namespace suiryo::action::enemy
