/*
 * Answers, frame by frame, the buttons that play two stages from a fixed plan, and logs what
 * happened on the way. A plan is a list of legs, one for each stay on a map, and a leg is a list
 * of steps. frame() follows the scene and picks the leg, then play() decides: a jump under way
 * comes first, then liberating, fighting, healing, soaking, and last the planned step. From
 * fight(), heal() and soak(), -1 means nothing to do, while 0 means hold no button. Jump, stuck
 * and settle counters live in members, so frame() has to run once for every frame.
 */
#include "tests/game/action/scene/RoutePilot.h"

#include "game/action/enemy/Enemy.h"
#include "game/action/enemy/KillerBee.h"
#include "game/action/enemy/MudManTypeS.h"
#include "game/action/enemy/Snake.h"
#include "game/action/item/EvilSpirit.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/item/Item.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/map/Map.h"
#include "game/action/obj/ObjectFlags.h"
#include "game/action/player/Player.h"
#include "game/action/stage/StageData.h"
#include "game/data/PlayerData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace playtest {

using suiryo::action::ActionScene;
using suiryo::action::enemy::Enemy;
using suiryo::action::enemy::KillerBee;
using suiryo::action::enemy::MudManTypeS;
using suiryo::action::enemy::SnakeBase;
namespace flag = suiryo::action::obj;

namespace {

// Separate bits, so that directions can be joined with each other and with the button masks of the
// setting.
constexpr std::int32_t kUp = 1, kDown = 2, kLeft = 4, kRight = 8;

using Kind = RoutePilot::Kind;
using Step = RoutePilot::Step;
using Leg = RoutePilot::Leg;

// With fight false, play() goes straight to the step and skips fighting, healing and soaking, so
// Kaya runs past what she meets.
Step exitTo(std::int32_t dir, bool fight = true) {
    return {Kind::Exit, 0, dir, fight};
}
Step walk(std::int32_t x) {
    return {Kind::Walk, x, 0};
}
// A jump toward dir from x, standing at height y (Kaya's centre).
Step jump(std::int32_t x, std::int32_t y, std::int32_t dir) {
    return {Kind::Jump, x, dir, true, y};
}
// Kaya's centre when she stands on that row, with rows of 32 pixels and her feet 50 below the
// centre: row 18 begins at 18 * 32 = 576, and 576 - 50 = 526.
constexpr std::int32_t kRow18 = 526, kRow15 = 430, kRow12 = 334, kRow9 = 238;
const Step kDoor{Kind::Door, 0, 0};
const Step kBoss{Kind::Boss, 0, 0};
const Step kClear{Kind::Clear, 0, 0};

// There and back again over one border, then on.
void bounce(std::vector<Leg>& route, std::int32_t from, std::int32_t to, std::int32_t dir) {
    // The leg before must already lead out of the first map. bounce(r, 1, 2, 1) adds map 2 with an
    // exit to the left, then map 1 with an exit to the right, which ends in map 2 again.
    route.push_back({to, {exitTo(-dir, false)}});
    route.push_back({from, {exitTo(dir, false)}});
}

// The order has to match the visits exactly: nextLeg() moves on by one entry at every map change
// and also at every game over, so a restart on the same map needs an entry of its own.
std::vector<Leg> stage1Route() {
    std::vector<Leg> r;
    r.push_back({1, {exitTo(1)}});
    bounce(r, 1, 2, 1);
    r.push_back({2, {exitTo(1)}});
    bounce(r, 2, 3, 1);
    r.push_back({3, {{Kind::Fall, 0, 1, false}}}); // into the pit: a game over
    r.push_back({3, {exitTo(1)}});                 // the restart, past the pit
    bounce(r, 3, 4, 1);
    r.push_back({4, {exitTo(1)}});
    bounce(r, 4, 6, 1);
    // Up the stair to the scroll, down to the door.
    r.push_back({6,
                 {jump(1048, kRow18, 1), jump(1190, kRow15, 1), jump(1320, kRow12, 1), walk(1380),
                  walk(1496), kDoor}});
    r.push_back({7, {kDoor}});
    r.push_back({6, {exitTo(1)}});
    bounce(r, 6, 8, 1);
    r.push_back({8, {exitTo(1)}});
    bounce(r, 8, 9, 1);
    r.push_back({9, {exitTo(1)}});
    bounce(r, 9, 10, 1);
    // Along the floor under the high shelf (the checkpoint; a restart
    // there drops off its end).
    r.push_back({10, {exitTo(1)}});
    bounce(r, 10, 11, 1);
    r.push_back({11, {exitTo(1, false)}}); // past the mud man to the dead end
    r.push_back({12, {exitTo(-1, false)}});
    // Map 11 again, this time for the mud man: fight() passes over mud men unless the step is Boss
    // or Clear.
    r.push_back({11, {kBoss}});
    return r;
}

std::vector<Leg> stage2Route() {
    std::vector<Leg> r;
    r.push_back({1, {exitTo(1)}});
    bounce(r, 1, 13, 1);
    r.push_back({13, {exitTo(1)}});
    bounce(r, 13, 14, 1);
    r.push_back({14, {walk(2180), {Kind::Fall, 0, 1, false}}}); // the pit: a game over
    // The planned game over moves the plan on by one leg, so map 14 comes twice in a row: once to
    // fall, once to reach the door.
    r.push_back({14, {walk(2448), kDoor}});
    r.push_back({6, {kDoor}});
    r.push_back({14, {kDoor}});
    // Left along map 6, up the stair to the scroll, down and on.
    r.push_back({6,
                 {walk(1280), jump(1260, kRow18, -1), jump(1150, kRow15, 1), jump(1290, kRow12, 1),
                  walk(1360), walk(1000), exitTo(-1)}});
    bounce(r, 6, 16, -1);
    r.push_back({16, {exitTo(-1)}});
    bounce(r, 16, 17, -1);
    r.push_back({17, {exitTo(-1)}});
    bounce(r, 17, 18, -1);
    r.push_back({18, {exitTo(-1)}});
    bounce(r, 18, 19, -1);
    // The mud man, then up the step to the ledge and on.
    r.push_back({19, {kBoss, walk(320), jump(320, 1166, -1), exitTo(-1)}});
    bounce(r, 19, 20, -1);
    r.push_back({20, {kClear}});
    return r;
}

std::int32_t sign(std::int32_t v) {
    return v < 0 ? -1 : 1;
}

std::int32_t dirMask(std::int32_t dir) {
    return dir < 0 ? kLeft : dir > 0 ? kRight : 0;
}

// A dying enemy can still be in the active list, so being listed is not enough to make it a
// target.
bool alive(const Enemy& e) {
    return !e.dying && e.life > 0;
}

} // namespace

// The setting is kept by reference and must outlive the pilot; its button masks are read anew at
// each use.
RoutePilot::RoutePilot(const suiryo::Setting& setting) : setting(setting) {
    route[0] = stage1Route();
    route[1] = stage2Route();
}

// Moves to the next leg and starts it from its first step, dropping any jump in progress. If the
// map is not the planned one, the search runs backwards from the leg just left. In stage 1, dying
// by accident in leg 7 (map 3) makes leg 8, planned for map 4; when the restart is on map 3, the
// search finds leg 7 and plays it again.
void RoutePilot::nextLeg(std::int32_t mapId, bool second) {
    ++leg;
    stepIndex = 0;
    jumpFrames = -1;
    soakFrames = 0;
    stuckFrames = 0;
    const auto& legs = route[second];
    if (leg >= legs.size() || legs[leg].map != mapId) {
        // A game over the route did not plan (the enemies won): pick it up
        // again at the last leg planned for the checkpoint's map.
        for (std::size_t i = std::min(leg, legs.size()); i-- > 0;) {
            if (legs[i].map == mapId) {
                leg = i;
                return;
            }
        }
        // No earlier leg knows this map either. The leg stays at its advanced index, and the log
        // shows where the plan and the stage parted.
        log.troubles.push_back("stage " + std::to_string(second + 1) + " leg " +
                               std::to_string(leg) + " met map " + std::to_string(mapId));
    }
}

std::int32_t RoutePilot::frame(ActionScene& scene, bool second) {
    ++frameNo;
    kaya = scene.objectManager->player;
    map = scene.stage->currentMap;
    const std::int32_t id = scene.stage->currentMap->id;
    // Each stage begins its plan once, at its first frame. Taking the current map and flags as the
    // last ones keeps that frame from counting as a map change or a game over.
    if (!started[second]) {
        started[second] = true;
        leg = 0;
        stepIndex = 0;
        lastMap = id;
        lastFlags = scene.flags;
    }
    // A restart shows as a fade-in right after a frame that was ending. It is tested before the
    // map change, so a restart on another map counts as a game over and not as a move, and the leg
    // advances once.
    if ((scene.flags & ActionScene::FADING_IN) != 0 && (lastFlags & ActionScene::ENDING) != 0) {
        ++log.gameOvers[second];
        if (std::getenv("PILOT_TRACE") != nullptr) {
            std::printf("f%d game over\n", frameNo);
        }
        nextLeg(id, second);
    } else if (id != lastMap) {
        log.moves.push_back(std::to_string(second + 1) + ":" + std::to_string(lastMap) + ">" +
                            std::to_string(id));
        if (std::getenv("PILOT_TRACE") != nullptr) {
            std::printf("f%d move %s\n", frameNo, log.moves.back().c_str());
        }
        nextLeg(id, second);
    }
    lastMap = id;
    lastFlags = scene.flags;
    if ((kaya->flags & flag::SKILL) != 0) {
        // Once seen, a skill stays marked for the rest of the run; fight() also reads skillJN to
        // stop trying for it.
        log.skillN = log.skillN || kaya->skillId == suiryo::action::player::SKILL_N;
        log.skillJN = log.skillJN || kaya->skillId == suiryo::action::player::SKILL_JN;
    }
    const bool liberating = (kaya->flags & flag::LIBERATING) != 0;
    // Counts the frame in which liberating begins, not each frame it lasts.
    log.liberations += liberating && !wasLiberating ? 1 : 0;
    wasLiberating = liberating;
    if (std::getenv("PILOT_TRACE") != nullptr && kaya->life < tracedLife) {
        std::printf("f%d hurt %d->%d by", frameNo, tracedLife, kaya->life);
        for (const Enemy* e : scene.objectManager->active_enemy) {
            if (std::abs(e->x - kaya->x) < 250) {
                std::printf(" [%s dx%d dy%d ai%x]", typeid(*e).name(), e->x - kaya->x,
                            e->y - kaya->y, e->aiState);
            }
        }
        std::printf(" attacks %zu\n", scene.objectManager->attack_enemy.size());
    }
    tracedLife = kaya->life;
    if (std::getenv("PILOT_TRACE") != nullptr && frameNo % 120 == 0) {
        std::printf("f%d s%d leg%zu step%zu map%d x%d y%d life%d sp%d flower%d flags%x kaya%x\n",
                    frameNo, second + 1, leg, stepIndex, id, kaya->x, kaya->y, kaya->life,
                    kaya->skillPoints, scene.objectManager->spiritReceiver->flowerValue,
                    scene.flags, kaya->flags);
        for (const Enemy* e : scene.objectManager->active_enemy) {
            if (const auto* mm = dynamic_cast<const MudManTypeS*>(e)) {
                std::printf("   mud man x%d y%d life%d mode%d\n", mm->x, mm->y, mm->life, mm->mode);
            }
        }
    }
    // The flags must equal PLAYING exactly, so any further flag releases the buttons. The
    // bookkeeping above has to run before this, since fades and restarts happen while the stage is
    // not playing.
    if (scene.flags != ActionScene::PLAYING || leg >= route[second].size()) {
        return 0;
    }
    return play(scene, second);
}

std::int32_t RoutePilot::play(ActionScene& scene, bool second) {
    // Leaving before jumping() also stops the jump's frame count while she is in one of these
    // states.
    if ((kaya->flags & (flag::HIT | flag::LIBERATING | flag::REMOVED)) != 0) {
        return 0;
    }
    // A jump is carried through to its landing before anything else is decided, because its button
    // timing counts frames.
    if (jumpFrames >= 0) {
        return jumping();
    }
    const auto& steps = route[second][leg].steps;
    const Step* now = stepIndex < steps.size() ? &steps[stepIndex] : nullptr;
    const bool boss = now != nullptr && (now->kind == Kind::Boss || now->kind == Kind::Clear);
    auto& manager = *scene.objectManager;
    // STANDING has to be her only flag, and a living enemy must be within 400 pixels, so a full
    // flower is kept until there is something to use it on.
    if (boss && kaya->flags == flag::STANDING &&
        manager.spiritReceiver->flowerValue ==
            suiryo::action::item::EvilSpiritReceiver::kFullFlower) {
        for (const Enemy* e : manager.active_enemy) {
            if (alive(*e) && std::abs(e->x - kaya->x) < 400) {
                return setting.liberate;
            }
        }
    }
    if (now == nullptr || now->fight) {
        // The first helper that answers 0 or more decides the frame, so a fight goes before a
        // cherry and a cherry before spirits. This also runs when all steps of the leg are done.
        const std::int32_t fought = fight(scene, boss, second);
        if (fought >= 0) {
            return fought;
        }
        const std::int32_t healed = heal(scene);
        if (healed >= 0) {
            return healed;
        }
        const std::int32_t soaked = soak(scene);
        if (soaked >= 0) {
            return soaked;
        }
    }
    return step(scene, second);
}

std::int32_t RoutePilot::step(ActionScene& scene, bool second) {
    auto& steps = route[second][leg].steps;
    if (stepIndex >= steps.size()) {
        return 0;
    }
    const Step& now = steps[stepIndex];
    auto& manager = *scene.objectManager;
    switch (now.kind) {
    case Kind::Walk:
        // Walking moves several pixels at a time, so anything within 3 pixels counts as there;
        // asking for the exact spot could make her turn back and forth.
        if (std::abs(kaya->x - now.x) <= 3) {
            ++stepIndex;
            return 0;
        }
        return walkTo(now.x);
    case Kind::Jump:
        // Heights grow downwards. For a jump planned at 430, standing at 447 or lower means she
        // fell, while 446 still passes.
        if (kaya->y > now.y + 16 && (kaya->flags & flag::STANDING) != 0) {
            stepIndex = 0; // knocked off the climb: from its foot again
            return 0;
        }
        if (std::abs(kaya->x - now.x) > 3) {
            return walkTo(now.x);
        }
        // Still for a moment first: a direction pressed again soon after
        // its release would dash, and a dashing jump flies too far.
        if ((kaya->flags & flag::STANDING) == 0 || ++settleFrames < 12) {
            // The count rises only while she stands, as the first test cuts off the second. Eleven
            // such frames hold nothing and the twelfth jumps.
            return 0;
        }
        settleFrames = 0;
        // Advanced before the jump: jumping() takes over from the next frame, and step() is not
        // asked again until that has ended.
        ++stepIndex;
        return startJump(now.dir, false, false);
    case Kind::Exit:
    case Kind::Fall: {
        // Set only around this call, so that gapAhead() lets her walk into the pit on a Fall step
        // and still guards every other walk.
        falling = now.kind == Kind::Fall;
        // The goals lie far outside the map, so she never arrives. The leg ends when frame() sees
        // the new map or the game over.
        const std::int32_t mask = walkTo(now.dir < 0 ? -1000 : 100000);
        falling = false;
        return mask;
    }
    case Kind::Door:
        return kUp;
    case Kind::Boss:
    case Kind::Clear: {
        // Boss looks for mud men only, Clear for any enemy. Living active ones come first, then
        // those in the other enemy list, then a scroll, and the step is done when none of these is
        // left and no mud man is still dying.
        for (const Enemy* e : manager.active_enemy) {
            if (alive(*e) && (now.kind == Kind::Clear || dynamic_cast<const MudManTypeS*>(e))) {
                return walkTo(e->x);
            }
        }
        for (const Enemy* e : manager.enemy) {
            if (now.kind == Kind::Clear || dynamic_cast<const MudManTypeS*>(e)) {
                return walkTo(e->x);
            }
        }
        for (const auto* scroll : manager.scrolls) {
            if (std::abs(scroll->x - kaya->x) < 24 && scroll->y > kaya->y + 40 &&
                (kaya->flags & flag::STANDING) != 0) {
                // Down through the plank to it, or off the plank's end when
                // she stands on the end's very edge.
                const std::int32_t feet = (kaya->y + 50) / map->blockHeight;
                // Her feet are 50 below her centre: at y 334 with 32-pixel blocks that is 384 / 32
                // = row 12. A cell of 1 is a plank she can drop through. Otherwise she steps left
                // if the cell 16 pixels to the left is empty, else right.
                if (map->asiba(kaya->x / map->blockWidth, feet) == 1) {
                    return kDown | setting.jump;
                }
                return map->asiba((kaya->x - 16) / map->blockWidth, feet) == 0 ? kLeft : kRight;
            }
            return walkTo(scroll->x);
        }
        bool dying = false;
        // A beaten mud man stays listed while it dies. The step waits for it to go, so that a
        // scroll showing up meanwhile is still fetched.
        for (const Enemy* e : manager.active_enemy) {
            dying = dying || dynamic_cast<const MudManTypeS*>(e) != nullptr;
        }
        if (!dying) {
            ++stepIndex;
        }
        return 0;
    }
    }
    return 0;
}

// Answers one frame of walking, or the start of a jump over a pit or an obstacle. It does not stop
// at the goal; callers that need her to stop test the distance first.
std::int32_t RoutePilot::walkTo(std::int32_t x) {
    const std::int32_t dir = x < kaya->x ? -1 : 1;
    const bool standing = (kaya->flags & flag::STANDING) != 0;
    if (standing && gapAhead(dir)) {
        return startJump(dir, false, false);
    }
    // Counts standing frames without a change in x, and any movement or time in the air clears it.
    // The ninth in a row is taken for a wall or step and starts a jump.
    stuckFrames = standing && kaya->x == lastX ? stuckFrames + 1 : 0;
    lastX = kaya->x;
    if (stuckFrames > 8) {
        stuckFrames = 0;
        return startJump(dir, false, false);
    }
    return dirMask(dir);
}

// A gap in the floor just ahead that falls out of the map (a pit), unless
// the route means to fall.
bool RoutePilot::gapAhead(std::int32_t dir) const {
    if (falling || map == nullptr) {
        return false;
    }
    // Looks at the column 40 pixels ahead of her centre: at x 1000 going right, with 32-pixel
    // blocks, 1040 / 32 = column 32. Columns outside the map are no gap, so she can walk out at an
    // exit.
    const std::int32_t c = (kaya->x + dir * 40) / map->blockWidth;
    if (c < 0 || c >= map->columns) {
        return false;
    }
    // From the row at her feet down to the bottom. Any filled cell would catch her, so only a
    // wholly empty column is a pit.
    for (std::int32_t r = (kaya->y + 50) / map->blockHeight; r < map->rows; ++r) {
        if (map->asiba(c, r) != 0) {
            return false;
        }
    }
    return true;
}

// Sets up the state that jumping() works through from the next frame on; this frame already
// presses the button.
std::int32_t RoutePilot::startJump(std::int32_t dir, bool attack, bool skill) {
    jumpFrames = 0;
    jumpDir = dir;
    jumpAttack = attack;
    jumpSkill = skill;
    lowCuts = false;
    airborneSeen = false;
    return setting.jump | dirMask(dir);
}

std::int32_t RoutePilot::jumping() {
    ++jumpFrames;
    const bool standing = (kaya->flags & flag::STANDING) != 0;
    if (!standing) {
        airborneSeen = true;
    }
    // She can still be standing in the first frames after the press, so a landing counts only once
    // she has been seen in the air. The limit of 150 frames ends a jump that never gets that far.
    if ((airborneSeen && standing) || jumpFrames > 150) {
        jumpFrames = -1;
        return 0;
    }
    std::int32_t mask = dirMask(jumpDir);
    // Held through frame 7, together with the press in startJump().
    if (jumpFrames <= 7) {
        mask |= setting.jump;
    }
    if (jumpSkill && airborneSeen && jumpFrames == 6) {
        return setting.skill | setting.jump; // no direction: the air skill
    }
    if (jumpAttack && lowCuts) {
        // Two cuts low in the jump: at a mud man's body.
        mask |= jumpFrames == 2 || jumpFrames == 16 ? setting.attack : 0;
    } else if (jumpAttack && airborneSeen && jumpFrames >= 4) {
        mask |= tap(setting.attack);
    }
    return mask;
}

// The arenas' planks: the low one (Kaya's sword reaches the mud man's head
// from it, its fist does not reach her) and the high one over it (above its
// rising slash).
struct Arena {
    std::int32_t lowLeft, lowRight, lowY, highLeft, highRight, highY;
};
// Indexed by `second`. Edges are x positions and the heights are those of her centre: 430 is the
// same height as kRow15.
constexpr Arena kArena[2] = {
    {320, 799, 430, 480, 639, 334},
    {704, 1183, 1070, 864, 1023, 974},
};

std::int32_t RoutePilot::fightMudMan(const MudManTypeS& mm, bool canN, bool second) {
    const Arena& a = kArena[second];
    const bool standing = (kaya->flags & flag::STANDING) != 0;
    if (!standing) {
        return 0;
    }
    // Both middles fall on the same x, (320 + 799) / 2 = (480 + 639) / 2 = 559 in the first arena
    // and 943 in the second, so a jump straight up from the low plank's middle reaches the high
    // one.
    const std::int32_t lowMid = (a.lowLeft + a.lowRight) / 2;
    const std::int32_t highMid = (a.highLeft + a.highRight) / 2;
    const auto climb = [&](std::int32_t x) {
        if (std::abs(kaya->x - x) > 3) {
            return walkTo(x);
        }
        return startJump(0, false, false);
    };
    const bool hidden = mm.mode == MudManTypeS::MODE_SINK ||
                        mm.mode == MudManTypeS::MODE_UNDERGROUND ||
                        mm.mode == MudManTypeS::MODE_RISE;
    if (kaya->y > a.lowY) {
        return climb(lowMid); // from the floor onto the low plank
    }
    if (hidden) {
        // Already on the high plank she holds nothing and waits there until the mud man is out
        // again.
        return kaya->y == a.lowY ? climb(highMid) : 0; // up, and wait it out
    }
    if (kaya->y < a.lowY) {
        // Down through the high plank, from its middle: a knock-back may
        // have left her on its very end, over no plank.
        return std::abs(kaya->x - highMid) > 40 ? walkTo(highMid) : kDown | setting.jump;
    }
    const std::int32_t dx = mm.x - kaya->x;
    const bool facing = (dx > 0) == kaya->facingRight;
    if (canN && facing) {
        return tap(setting.skill);
    }
    // Its body keeps Kaya some 60 px off; her sword reaches its head from
    // there.
    if (std::abs(dx) > 75) {
        // Keeps her 20 pixels inside the plank's ends, 340 to 779 in the first arena. If the mud
        // man is beyond that, she waits at the end instead of stepping off.
        const std::int32_t x = std::clamp(mm.x, a.lowLeft + 20, a.lowRight - 20);
        return std::abs(kaya->x - x) > 3 ? walkTo(x) : 0;
    }
    if (!facing) {
        return dirMask(sign(dx));
    }
    return tap(setting.attack);
}

std::int32_t RoutePilot::fight(ActionScene& scene, bool boss, bool second) {
    auto& manager = *scene.objectManager;
    const Enemy* target = nullptr;
    std::int32_t best = 1 << 30;
    for (const Enemy* e : manager.active_enemy) {
        const bool mudMan = dynamic_cast<const MudManTypeS*>(e) != nullptr;
        const bool bee = dynamic_cast<const KillerBee*>(e) != nullptr;
        const std::int32_t dx = std::abs(e->x - kaya->x);
        const std::int32_t dy = std::abs(e->y - kaya->y);
        // Reach depends on the enemy: 600 by 300 pixels for a mud man, 220 by 200 for a bee, 220
        // by 100 for the rest. The nearest by horizontal distance wins.
        if (!alive(*e) || (mudMan && !boss) || dx >= (mudMan ? 600 : 220) ||
            dy >= (bee      ? 200
                   : mudMan ? 300
                            : 100)) {
            continue;
        }
        if (dx < best) {
            best = dx;
            target = e;
        }
    }
    if (target == nullptr) {
        return -1;
    }
    const std::int32_t dx = target->x - kaya->x;
    const std::int32_t toward = dirMask(sign(dx));
    const bool standing = (kaya->flags & flag::STANDING) != 0;
    const bool facing = (dx > 0) == kaya->facingRight;
    const auto& data = *manager.playerData;
    const bool liberated = (kaya->flags & flag::LIBERATED) != 0;
    // While liberated she needs no points for the skill; otherwise it takes 20.
    const bool canN = data.hasSkillN && (liberated || kaya->skillPoints >= 20);
    if (const auto* mm = dynamic_cast<const MudManTypeS*>(target)) {
        return fightMudMan(*mm, canN, second);
    }
    if (dynamic_cast<const KillerBee*>(target) != nullptr) {
        // Gets almost under the bee, then jumps straight up with cuts in the air.
        if (std::abs(dx) > 24) {
            return toward;
        }
        return standing ? startJump(0, true, false) : 0;
    }
    // A ground enemy under the plank Kaya stands on (a bee's plank): down
    // through the plank to it.
    if (standing && target->y > kaya->y + 60) {
        const std::int32_t feet = (kaya->y + 50) / map->blockHeight;
        if (map->asiba(kaya->x / map->blockWidth, feet) == 1) {
            return kDown | setting.jump;
        }
    }
    // A centipede or slime in its attack: stand back until it is spent.
    const bool spent = dynamic_cast<const SnakeBase*>(target) != nullptr ||
                       (target->flags & flag::ATTACKING) == 0 ||
                       (kaya->flags & flag::BLINKING) != 0;
    if (!spent) {
        // Backs off when closer than 110 pixels and otherwise waits where she is.
        return std::abs(dx) < 110 ? dirMask(-sign(dx)) : 0;
    }
    if (!facing) {
        return toward;
    }
    // Tried until the log has seen the skill once; after that the points are left for skill N.
    if (data.hasSkillJN && !log.skillJN && standing && std::abs(dx) < 90 &&
        (liberated || kaya->skillPoints >= 30)) {
        return startJump(0, false, true);
    }
    // Enemies with 30 life or less are left to the sword, which saves the points.
    if (canN && target->life > 30 && std::abs(dx) < 200) {
        return tap(setting.skill);
    }
    if (std::abs(dx) > 55) {
        return toward;
    }
    return tap(setting.attack);
}

// Picks up a cherry in reach when life is short.
std::int32_t RoutePilot::heal(ActionScene& scene) {
    if (kaya->life >= kaya->maxLife - 10) {
        return -1;
    }
    const std::int32_t width = scene.stage->currentMap->pixelWidth;
    for (const auto* cherry : scene.objectManager->heal_item) {
        // Cherries within 40 pixels of a border are left alone, since the route leaves the map
        // over its borders.
        if (std::abs(cherry->x - kaya->x) < 400 && std::abs(cherry->y - kaya->y) < 100 &&
            cherry->x > 40 && cherry->x < width - 40) {
            return walkTo(cherry->x);
        }
    }
    return -1;
}

std::int32_t RoutePilot::soak(ActionScene& scene) {
    auto& manager = *scene.objectManager;
    const auto& receiver = *manager.spiritReceiver;
    // Soaking needs her standing and not liberated. Past 400 frames it is given up, and because
    // this return comes before the reset below, it stays off until nextLeg() clears the count.
    if (receiver.flowerValue >= suiryo::action::item::EvilSpiritReceiver::kFullFlower ||
        (kaya->flags & (flag::STANDING | flag::LIBERATED)) != flag::STANDING || soakFrames > 400) {
        return -1;
    }
    for (const auto* spirit : manager.sprits) {
        const std::int64_t dx = spirit->x - receiver.x;
        const std::int64_t dy = spirit->y - receiver.y;
        // Compares squares to avoid a root: 90000 is 300 pixels squared. The products are taken in
        // 64 bits so that distant spirits cannot overflow them.
        if (dx * dx + dy * dy < 90000) {
            ++soakFrames;
            return setting.soak;
        }
    }
    soakFrames = 0;
    return -1;
}

} // namespace playtest
