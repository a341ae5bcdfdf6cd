/*
 * Declares the overrides through which Player gets Kaya's pictures, sounds, animations and
 * attacks. An attack function describes its area with a SlashSpec, has spawnSlash build the slash
 * from it and starts the matching animation; stepSkill then carries the dash slash and the air
 * skill on from frame to frame. The animation and spark holders belong to Kaya and are lent out as
 * plain pointers, so they must outlive the slashes and waves that use them.
 */
#pragma once

#include "game/action/player/Player.h"

#include <array>
#include <cstdint>
#include <memory>

namespace llib::sound {
class ISound;
}

namespace suiryo::action::player {

// The one player character: her numbers, pictures and sounds, the ground
// combo, the dash slash that keeps cutting while it slides, the two-step
// jump attack, and the skills N, F and JN.
class Kaya : public Player {
public:
    // Attack keys of the chain counters.
    static constexpr std::int32_t kComboKey = 0;
    // The keys index attackCounts and attackLevels, which the constructor fills for keys 0 to 5.
    static constexpr std::int32_t kJumpAttackKey = 1;

    Kaya();
    ~Kaya() override;

    llib::LString waitImage() override;
    llib::LString walkImage() override;
    llib::LString dashImage() override;
    llib::LString jumpUpImage() override;
    llib::LString jumpDownImage() override;
    llib::LString damageImage() override;
    llib::LString deadImage() override;
    void preloadWaitTexture(platform::gfx::Device* device) override;
    void preloadWalkTexture(platform::gfx::Device* device) override;
    void preloadDashTexture(platform::gfx::Device* device) override;
    void preloadJumpUpTexture(platform::gfx::Device* device) override;
    void preloadJumpDownTexture(platform::gfx::Device* device) override;
    void preloadDamageTexture(platform::gfx::Device* device) override;
    void preloadDeadTexture(platform::gfx::Device* device) override;
    void preloadEffectTextures(platform::gfx::Device* device) override;
    void preloadExtraTextures(platform::gfx::Device* device) override;
    // True when the animation is settled here; false leaves the choice to the caller, though
    // framesPerCell may have changed.
    bool chooseSpecialAnimation(std::int32_t& flagsCopy) override;
    void groundAttackAnimation() override;
    void groundSkillAnimation() override;
    void airAttackAnimation() override;
    void airSkillAnimation() override;

    llib::LString liberateImage() override;
    void preloadLiberateTexture(platform::gfx::Device* device) override;

    llib::LString squatImage() override;
    llib::LString dashAttackImage() override;
    llib::LString soakImage() override;
    llib::LString standImage() override;
    llib::LString skillBannerNImage() override;
    llib::LString skillBannerJNImage() override;
    void restoreSkillAnimation() override;
    void loadAttackAnimations(platform::gfx::Device* device) override;
    void preloadSquatTexture(platform::gfx::Device* device) override;
    void preloadDashAttackTexture(platform::gfx::Device* device) override;
    void preloadSoakTexture(platform::gfx::Device* device) override;
    void preloadStandTexture(platform::gfx::Device* device) override;
    void loadBannerTextures(platform::gfx::Device* device) override;
    void loadSlashSounds(llib::sound::SoundManager& sounds) override;
    // False means the press was refused and nothing changed. Of the attacks, the combo refuses by
    // its chain rules and the skills N, F and JN for lack of points.
    bool comboAttack() override;
    bool spareSkill1() override;
    bool spareSkill2() override;
    bool spareSkill3() override;
    bool dashAttack() override;
    bool jumpAttack() override;
    bool skillN() override;
    bool skillF() override;
    // U and D answer true without making a slash or taking points.
    bool skillU() override;
    bool skillD() override;
    bool skillJN() override;
    // Meant to run once a frame. It advances dashSlashCounter itself but only reads skillCounter.
    bool stepSkill() override;

    // The numbers of one attack area.
    struct SlashSpec {
        // The tables fill these fields by position, so their order matters. reach is measured
        // forward from the body and mirrored with the facing, while knockX is passed on as it
        // stands; a negative dy lies higher.
        std::int32_t reach;
        std::int32_t dy;
        std::int32_t halfWidth;
        std::int32_t halfHeight;
        std::int32_t damage;
        std::int32_t knockX;
        std::int32_t knockY;
        std::int32_t stun;
        // Handed to the slash as its delay; spawnSlashWithAnimation also uses it as the frames per
        // cell.
        std::int32_t delay;
    };
    // Makes a one-frame slash in front of Kaya and hands it to the manager.
    void spawnSlash(const SlashSpec& spec, obj::TextureHolder* spark, llib::sound::ISound* sound);
    void spawnSlashWithAnimation(const SlashSpec& spec, obj::TextureHolder* spark,
                                 llib::sound::ISound* sound, obj::TextureHolder* animation);
    // The damage a slash deals: 1.3 times (truncated) while liberated.
    std::int32_t slashDamage(std::int32_t damage) const;

    // Frames since the dash slash began, or -1 before the first one. dashAttack restarts it at 0,
    // and the slide's speed and further cuts are worked out from it.
    std::int32_t dashSlashCounter = -1;
    std::unique_ptr<obj::TextureHolder> renshougekiAnimation;
    // Indexed by the hit number minus 1.
    std::array<std::unique_ptr<obj::TextureHolder>, 5> comboAnimations;
    std::unique_ptr<obj::TextureHolder> dashSlashAnimation;
    std::unique_ptr<obj::TextureHolder> jumpAttack1Animation;
    std::unique_ptr<obj::TextureHolder> jumpAttack2Animation;
    std::unique_ptr<obj::TextureHolder> skillNAnimation;
    std::unique_ptr<obj::TextureHolder> skillJNAnimation;
    std::unique_ptr<obj::TextureHolder> sparkSlash;
    std::unique_ptr<obj::TextureHolder> sparkSlashR;
    std::unique_ptr<obj::TextureHolder> sparkSlashDash;
    std::unique_ptr<obj::TextureHolder> sparkSlashSkill1;
    // Not owned, and null until loadSlashSounds has run.
    std::array<llib::sound::ISound*, 5> slashSounds{};

private:
    void startAnimation(obj::TextureHolder* animation, std::int32_t cellFrames);
    // Answers false and takes nothing when the points do not cover the cost.
    bool payForSkill(std::int32_t cost);
    bool groundSkill(std::int32_t slashDamageValue, bool piercing);
    void stepDashSlash();
    void stepSkillJN();
};

} // namespace suiryo::action::player
