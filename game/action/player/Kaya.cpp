/*
 * Supplies what sets Kaya apart from the general Player: her numbers, pictures, sounds and choice
 * of animation. The image functions name the pictures and the preload functions read them into the
 * cache, while the attack animations and sparks are read into holders that Kaya owns herself. The
 * animation functions then pick a holder by the state flags or by the attack counters that her
 * attacks raise. The owned holders are null until their loading function has run.
 */
#include "game/action/player/Kaya.h"

#include "framework/awt/Color.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"
#include "sound/SoundManager.h"

#include <string>

namespace suiryo::action::player {

using llib::dxt::material::Texture;
using llib::dxt::material::TextureHolder;

namespace {

constexpr std::int32_t kCell = 128;

// A holder that owns its texture, read as cells with no colour key.
std::unique_ptr<TextureHolder> ownAnimation(platform::gfx::Device* device,
                                            const llib::LString& name, std::int32_t count) {
    auto made = std::make_unique<TextureHolder>(true);
    auto* texture = new Texture();
    // The holder gets the texture before the read, so that a read that throws still leaves it with
    // an owner. setTexture waits until the read has filled the texture.
    made->texture = texture;
    (void)texture->readAnimation(device, name, kCell, kCell, count, llib::awt::Color(0u));
    made->setTexture(texture);
    return made;
}

// A holder that owns its texture, read whole with the top-left pixel as key.
std::unique_ptr<TextureHolder> ownSpark(platform::gfx::Device* device, const llib::LString& name) {
    auto made = std::make_unique<TextureHolder>(true);
    auto* texture = new Texture();
    // Given to the holder before the read for the same reason as in ownAnimation.
    made->texture = texture;
    (void)texture->readAutoSeeThrough(device, name);
    made->setTexture(texture);
    return made;
}

} // namespace

Kaya::Kaya() {
    gravityLevel = 5;
    framesPerCell = 5;
    life = maxLife = 100;
    skillPoints = maxSkillPoints = 100;
    defence = 0;
    walkSpeed = 3;
    jumpImpulse = 4;
    jumpHoldFrames = 5;
    blinkFrames = 120;
    refillDelay = 20;
    refillAmount = 1;
    comboWindow = 30;
    liberateFramesPerCell = 3;
    shockDelayCells = 5;
    soakOffsetX = -29;
    soakOffsetY = 18;
    // The last four numbers are the left, right, upper and lower limits around the box's offset,
    // in the order spawnSlash uses for its own boxes. The body box is thus 28 wide and 68 high,
    // and the hit box below is narrower at 22.
    footBox = obj::HitBox{0, 50, -14, 14, 0, 0};
    bodyBox = obj::HitBox{0, 15, -14, 14, -34, 34};
    hitBoxes.push_back(obj::HitBox{-1, 14, -11, 11, -34, 34});
    // Levels by attack key. The 3 under kComboKey lets comboAttack go on to its third hit; the 2
    // under kJumpAttackKey matches the two jump attacks.
    static constexpr std::int32_t kLevels[] = {3, 2, 2, 1, 1, 1};
    for (std::int32_t key = 0; key < 6; ++key) {
        attackCounts[key] = 0;
        attackLevels[key] = kLevels[key];
    }
}

// Defined here, where TextureHolder is complete, because the unique_ptr members delete their
// holders in it.
Kaya::~Kaya() = default;

llib::LString Kaya::waitImage() {
    return u"image/kaya_wait.ltx";
}
llib::LString Kaya::walkImage() {
    return u"image/kaya_walk.ltx";
}
llib::LString Kaya::dashImage() {
    return u"image/kaya_dash.ltx";
}
llib::LString Kaya::jumpUpImage() {
    return u"image/kaya_jump_up.ltx";
}
llib::LString Kaya::jumpDownImage() {
    return u"image/kaya_jump_down.ltx";
}
llib::LString Kaya::damageImage() {
    return u"image/kaya_damage.ltx";
}
llib::LString Kaya::deadImage() {
    return u"image/kaya_dead.ltx";
}
llib::LString Kaya::liberateImage() {
    return u"image/kaya_liberate.ltx";
}
llib::LString Kaya::squatImage() {
    return u"image/kaya_squat1.ltx";
}
// The same file that loadAttackAnimations reads into dashSlashAnimation; that holder has its own
// copy of the texture, apart from the cached one.
llib::LString Kaya::dashAttackImage() {
    return u"image/kaya_dash_atk.ltx";
}
llib::LString Kaya::soakImage() {
    return u"image/kaya_soak.ltx";
}
llib::LString Kaya::standImage() {
    return u"image/kaya_wait.ltx";
}
// The banner names keep their backslash: it is their name in the cache.
llib::LString Kaya::skillBannerNImage() {
    return u"image\\skillname_kayaN.ltx";
}
llib::LString Kaya::skillBannerJNImage() {
    return u"image\\skillname_kayaJN.ltx";
}

// The name comes from waitImage, so a changed file name needs changing in one place. The count,
// here 16 cells of 128 by 128, has to fit the picture.
void Kaya::preloadWaitTexture(platform::gfx::Device* device) {
    cacheCells(device, waitImage(), kCell, kCell, 16, true);
}
void Kaya::preloadWalkTexture(platform::gfx::Device* device) {
    cacheCells(device, walkImage(), kCell, kCell, 3, true);
}
void Kaya::preloadDashTexture(platform::gfx::Device* device) {
    cacheCells(device, dashImage(), kCell, kCell, 4, true);
}
void Kaya::preloadJumpUpTexture(platform::gfx::Device* device) {
    cacheCells(device, jumpUpImage(), kCell, kCell, 2, true);
}
void Kaya::preloadJumpDownTexture(platform::gfx::Device* device) {
    cacheCells(device, jumpDownImage(), kCell, kCell, 2, true);
}
void Kaya::preloadDamageTexture(platform::gfx::Device* device) {
    cacheCells(device, damageImage(), kCell, kCell, 1, true);
}
void Kaya::preloadDeadTexture(platform::gfx::Device* device) {
    cacheCells(device, deadImage(), kCell, kCell, 2, true);
}
void Kaya::preloadLiberateTexture(platform::gfx::Device* device) {
    cacheCells(device, liberateImage(), kCell, kCell, 12, true);
}
// One single picture, so it is cached whole and not cut into cells.
void Kaya::preloadSquatTexture(platform::gfx::Device* device) {
    cacheWhole(device, squatImage(), true);
}
void Kaya::preloadDashAttackTexture(platform::gfx::Device* device) {
    cacheCells(device, dashAttackImage(), kCell, kCell, 5, true);
}
void Kaya::preloadSoakTexture(platform::gfx::Device* device) {
    cacheCells(device, soakImage(), kCell, kCell, 1, true);
}
// The same picture as the wait animation: the cache keeps the first one.
void Kaya::preloadStandTexture(platform::gfx::Device* device) {
    cacheCells(device, standImage(), kCell, kCell, 16, true);
}
void Kaya::loadBannerTextures(platform::gfx::Device* device) {
    cacheWhole(device, skillBannerNImage(), false);
    cacheWhole(device, skillBannerJNImage(), false);
}

// Slashes are handed plain pointers to these holders. A second call frees the old holders, so it
// must not come while a slash still uses one.
void Kaya::preloadEffectTextures(platform::gfx::Device* device) {
    sparkSlash = ownSpark(device, u"image/slash.ltx");
    sparkSlashR = ownSpark(device, u"image/slash_r.ltx");
    sparkSlashDash = ownSpark(device, u"image/slash_dash.ltx");
    sparkSlashSkill1 = ownSpark(device, u"image/slash_skill1.ltx");
}

void Kaya::preloadExtraTextures(platform::gfx::Device* device) {
    const llib::LString name = u"image/rsgk.ltx";
    cacheCells(device, name, kCell, kCell, 3, true);
    // makeHolder gets a name and no device, so the picture has to be in the cache first. The waves
    // of groundSkill share this one holder.
    renshougekiAnimation = makeHolder(name);
}

void Kaya::loadAttackAnimations(platform::gfx::Device* device) {
    // Hits 4 and 5 own separate copies of the first hit's picture.
    static const char16_t* const kComboPictures[] = {
        u"image/kaya_atkN1.ltx", u"image/kaya_atkN2.ltx", u"image/kaya_atkN3.ltx",
        u"image/kaya_atkN1.ltx", u"image/kaya_atkN1.ltx"};
    // Needs as many names in the list as there are holders, five of each. Index 0 belongs to the
    // first hit.
    for (std::size_t i = 0; i < comboAnimations.size(); ++i) {
        comboAnimations[i] = ownAnimation(device, kComboPictures[i], 4);
    }
    dashSlashAnimation = ownAnimation(device, u"image/kaya_dash_atk.ltx", 5);
    jumpAttack1Animation = ownAnimation(device, u"image/kaya_jump_atk1.ltx", 3);
    jumpAttack2Animation = ownAnimation(device, u"image/kaya_jump_atk2.ltx", 3);
    skillNAnimation = ownAnimation(device, u"image/kaya_skill1.ltx", 8);
    skillJNAnimation = ownAnimation(device, u"image/kaya_skill_JN.ltx", 24);
}

void Kaya::loadSlashSounds(llib::sound::SoundManager& sounds) {
    for (std::size_t i = 0; i < slashSounds.size(); ++i) {
        // The files count from 1 and the array from 0, so slashSounds[0] is zan1.wav. The sounds
        // are kept as plain pointers and not freed here.
        const std::string name = "sound/zan" + std::to_string(i + 1) + ".wav";
        slashSounds[i] = sounds.getSE(llib::LString(name.c_str()));
    }
}

// Kaya's walk cycle runs at 10 frames a cell, her other ground animations
// at 5; a dash slash keeps its own animation.
bool Kaya::chooseSpecialAnimation(std::int32_t& flagsCopy) {
    // The order of the tests decides when several flags are set: liberating on the ground comes
    // before soaking, and walking before standing, so that the walk's 10 is not replaced by 5.
    // True means the animation is settled; false means that at most the pace was changed and the
    // choice is still open.
    if ((flagsCopy & obj::STANDING) != 0 && (flagsCopy & obj::LIBERATING) != 0) {
        showHolder(liberateAnimation.get());
        framesPerCell = liberateFramesPerCell;
        return true;
    }
    if ((flagsCopy & obj::SOAKING) != 0) {
        showHolder(soakAnimation.get());
        return true;
    }
    if ((flagsCopy & obj::WALKING) != 0) {
        framesPerCell = 10;
        return false;
    }
    if ((flagsCopy & obj::DASH_SLASH) != 0) {
        return true;
    }
    if ((flagsCopy & obj::STANDING) != 0) {
        framesPerCell = 5;
    }
    return false;
}

void Kaya::groundAttackAnimation() {
    // comboAttack raises the count after starting a hit, so count 1 means the first hit and index
    // 0. At 0, or beyond the array, the current animation stays.
    const std::int32_t hit = attackCounts[kComboKey];
    if (hit >= 1 && hit <= static_cast<std::int32_t>(comboAnimations.size())) {
        showHolder(comboAnimations[static_cast<std::size_t>(hit - 1)].get());
    }
}

void Kaya::groundSkillAnimation() {
    showHolder(skillNAnimation.get());
}

void Kaya::airAttackAnimation() {
    // The count is already raised by jumpAttack, so 1 stands for the first attack. Other counts
    // leave the animation alone.
    const std::int32_t count = attackCounts[kJumpAttackKey];
    if (count == 1) {
        showHolder(jumpAttack1Animation.get());
    } else if (count == 2) {
        showHolder(jumpAttack2Animation.get());
    }
}

void Kaya::airSkillAnimation() {
    showHolder(skillJNAnimation.get());
}

// Kaya leaves her animation as it is here.
void Kaya::restoreSkillAnimation() {}

// The three spare skills do nothing and answer false, as a refused attack does.
bool Kaya::spareSkill1() {
    return false;
}
bool Kaya::spareSkill2() {
    return false;
}
bool Kaya::spareSkill3() {
    return false;
}

} // namespace suiryo::action::player
