/*
 * Declares a button-driven character on top of the timed liberation, leaving the pictures, attacks
 * and skills to a subclass through pure virtual methods. handleInput reads the buttons and calls
 * attack or useSkill, which ask the matching virtual method to start the move. Its bool answer
 * decides whether flags and counters change, so a refused move leaves that bookkeeping alone.
 * stepPlayer, called from the inherited think, then advances the skill.
 */
#pragma once

#include "game/action/player/Liberator.h"

#include <cstdint>
#include <memory>

namespace llib::dxt::event {
// Declared by name alone, since this header needs no more than references and pointers to these
// classes; code that uses their members must include the full headers.
class InputInterface;
}
namespace suiryo::action::data {
class PlayerData;
}
namespace suiryo::action::item {
class EvilSpiritReceiver;
}

namespace suiryo::action::player {

// Skill ids of skillId.
inline constexpr std::int32_t SKILL_NONE = 0;
// The ground skill tried when no direction skill applies.
inline constexpr std::int32_t SKILL_N = 1;
inline constexpr std::int32_t SKILL_F = 2;
inline constexpr std::int32_t SKILL_U = 3;
inline constexpr std::int32_t SKILL_D = 4;
// The one skill started in the air, and only with no direction held.
inline constexpr std::int32_t SKILL_JN = 5;

// Direction bits of the button mask.
inline constexpr std::int32_t KEY_UP = 1;
// One bit per direction, so held keys combine: up with right is 1 | 8 = 9.
inline constexpr std::int32_t KEY_DOWN = 2;
inline constexpr std::int32_t KEY_LEFT = 4;
inline constexpr std::int32_t KEY_RIGHT = 8;

// The player character's reading of the buttons: walk, dash by a quick
// second press, jump with hold, attack chains and skills, soaking up
// spirits, the liberation trigger, skill banners and death. The character
// class fills the pictures, attacks and skills.
class Player : public Liberator {
public:
    Player();
    ~Player() override;

    void onAnimationWrap() override;
    bool hitTest(obj::ActionObject& other) override;
    void loadAnimations() override;
    void preloadAll(platform::gfx::Device* device) override;
    void loadSounds(llib::sound::SoundManager& sounds) override;
    bool jump() override;
    void releaseJump() override;
    void takeDamage(std::int32_t amount, std::int32_t knockX, std::int32_t knockY,
                    std::int32_t stun) override;
    void die() override;
    bool isDead() override;
    bool stepDying() override;
    bool chooseSpecialAnimation(std::int32_t& flagsCopy) override;
    void resetState() override;
    bool stepPlayer() override;

    virtual void endAttack();
    virtual void endSkill();
    virtual llib::LString squatImage() = 0;
    virtual llib::LString dashAttackImage() = 0;
    virtual llib::LString soakImage() = 0;
    virtual llib::LString standImage() = 0;
    virtual llib::LString skillBannerNImage() = 0;
    virtual llib::LString skillBannerJNImage() = 0;
    virtual void restoreSkillAnimation() = 0;
    virtual void loadAttackAnimations(platform::gfx::Device* device) = 0;
    virtual void preloadSquatTexture(platform::gfx::Device* device) = 0;
    virtual void preloadDashAttackTexture(platform::gfx::Device* device) = 0;
    virtual void preloadSoakTexture(platform::gfx::Device* device) = 0;
    virtual void preloadStandTexture(platform::gfx::Device* device) = 0;
    virtual void loadBannerTextures(platform::gfx::Device* device) = 0;
    virtual void loadSlashSounds(llib::sound::SoundManager& sounds);
    // Asked by attack() when standing and not dashing. True makes attack() set ATTACKING; false
    // leaves its flags and counters alone.
    virtual bool comboAttack() = 0;
    virtual bool spareSkill1() = 0;
    virtual bool spareSkill2() = 0;
    virtual bool spareSkill3() = 0;
    virtual bool dashAttack();
    virtual bool jumpAttack() = 0;
    // The skill methods answer whether the skill began; useSkill then sets SKILL and resets
    // skillCounter.
    virtual bool skillN() = 0;
    virtual bool skillF() = 0;
    virtual bool skillU() = 0;
    virtual bool skillD() = 0;
    virtual bool skillJN() = 0;
    // Called last in resetState, when the player's own counters are already reset.
    virtual void onReset();
    // Runs on every stepPlayer call, also with no skill active, when skillCounter is -1.
    virtual bool stepSkill() = 0;
    // One frame of the buttons, before the character step; always false.
    virtual bool handleInput(llib::dxt::event::InputInterface& input);

    bool attack(std::int32_t heldMask);
    bool useSkill(std::int32_t heldMask);
    void setSoak(bool on);

    // Set by a jump that started; blocks another one until the button's release is seen.
    bool jumpLatched = false;
    // -1 while closed; from 0 it counts the frames since the last action ended.
    std::int32_t comboWindowCounter = -1;
    std::int32_t comboWindow = 0;
    std::int32_t deathCounter = -1;
    // Frames left in which pressing left dashes. 0 still counts as open, -1 is closed.
    std::int32_t dashLeftTimer = -1;
    std::int32_t dashRightTimer = -1;
    std::int32_t skillCounter = -1;
    std::int32_t skillId = SKILL_NONE;
    std::unique_ptr<obj::TextureHolder> dashAttackAnimation;
    std::unique_ptr<obj::TextureHolder> soakAnimation;
    std::unique_ptr<obj::TextureHolder> bannerN;
    std::unique_ptr<obj::TextureHolder> bannerJN;
    // May be null, and then no skill can start.
    data::PlayerData* playerData = nullptr;
    // Not owned. Without it the liberation cannot be triggered, and soaking changes the player's
    // flags alone.
    item::EvilSpiritReceiver* receiver = nullptr;

private:
    // Defined in PlayerInput.cpp, so the methods that read its fields have to live there.
    struct ButtonStates;
    bool tryLiberation(std::int32_t held);
    void readJump(const ButtonStates& states, std::int32_t held);
    void readMovement(const ButtonStates& states, std::int32_t held, std::int32_t entryFlags);
    // Takes the timer by reference, so one body serves both directions and renews the right field.
    void moveBy(std::int32_t& dashTimer, std::int32_t direction);
    void stepComboWindow();
    bool startGroundSkill(std::int32_t held);
    bool startAirSkill(std::int32_t held);
};

} // namespace suiryo::action::player
