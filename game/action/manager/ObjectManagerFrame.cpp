// One frame of the object manager: the fixed order of steps and the
// collision passes.
#include "foundation/util/VectorUtil.h"
#include "framework/graphics/TextureHolder.h"
#include "framework/input/InputInterface.h"
#include "game/action/attack/AttackObject.h"
#include "game/action/enemy/Enemy.h"
#include "game/action/item/EvilSpirit.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/item/Item.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/manager/ViewPort.h"
#include "game/action/map/Map.h"
#include "game/action/player/Player.h"
#include "game/action/stage/StageData.h"
#include "game/data/PlayerData.h"
#include "sound/ISound.h"

#include <algorithm>

namespace suiryo::action::manager {

namespace {

// Both bits are tested in the mask that update polls: Up for doors, Down for dropping through a
// floor in readPlayerInput.
constexpr std::int32_t kUpBit = 1;
constexpr std::int32_t kDownBit = 2;

// Steps every object of a list (frame counter, update, animation); a
// finished one is removed and deleted, and the step goes on at its index.
template <typename T> void stepList(std::vector<T*>& list) {
    // The size is read anew on each pass, so an object that a tick appends to this same list is
    // stepped in the same frame.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(list.size());) {
        if (list[static_cast<std::size_t>(i)]->tick()) {
            delete llib::util::removeAt(list, i);
        } else {
            ++i;
        }
    }
}

// World to screen: with scrollX 320 an object at x 500 lands at screenX 180.
template <typename T> void placeOnScreen(T& object, const ViewPort& view) {
    object.screenX = object.x - view.scrollX;
    object.screenY = object.y - view.scrollY;
}

// World and screen positions move by the same amount, so they still agree for an unchanged scroll
// without another call of setScreenPositions.
template <typename T> void shift(T& object, std::int32_t dx, std::int32_t dy) {
    object.x += dx;
    object.y += dy;
    object.screenX += dx;
    object.screenY += dy;
}

} // namespace

// Returns true once stepChara reports the player finished, yet the remaining steps of the frame
// still run. Everything moves before the collision passes, and screen positions come last because
// pushBodies can still move the player, the enemies and the camera.
bool ObjectManager::update(llib::dxt::event::InputInterface* input) {
    if (player == nullptr) {
        return false;
    }
    // Without input (a transition's switch frame) no button counts as held.
    std::int32_t mask = 0;
    if (input != nullptr) {
        // A device that cannot be read answers -1; that holds no button either.
        mask = std::max(input->poll(), 0);
        readPlayerInput(*input, mask);
    }
    const bool finished = stepChara(*player);
    // Placed after the player's own step and before stepSpirits, which steers towards it. A push
    // later in the frame moves the player but not the receiver, so absorbSpirits compares against
    // the point the spirits were sent to.
    placeReceiver();
    followCamera();
    // Runs after the camera, since the wake window is measured from the view's scroll, and before
    // stepEnemies, so a woken enemy takes its first step in the same frame.
    activateEnemies();
    stepEnemies();
    stepList(attack_player);
    stepList(attack_enemy);
    stepList(attack_effect);
    stepList(heal_item);
    stepSpirits();
    (void)spiritReceiver->tick();
    if (stage != nullptr) {
        // Frames without input (a wipe's switch frame) tell nothing of Up.
        if (input != nullptr && (mask & kUpBit) == 0) {
            upHeldSinceMove = false;
        }
        // Up opens a door only after it has been released since the last move event. A player who
        // goes through a door and keeps Up held gets doorPress false on each following frame; the
        // first polled frame without Up clears the flag, and the next press counts again.
        const bool doorPress = (mask & kUpBit) != 0 && !upHeldSinceMove;
        if (stage->checkHitMoveEvent(player->x, player->y, doorPress)) {
            upHeldSinceMove = (mask & kUpBit) != 0;
        }
    }
    // Bodies are separated before the hit tests, so attacks and pickups are checked against the
    // pushed positions.
    pushBodies();
    checkAttackHits();
    checkPickups();
    absorbSpirits();
    setScreenPositions();
    return finished;
}

void ObjectManager::readPlayerInput(llib::dxt::event::InputInterface& input, std::int32_t mask) {
    map::Map* current = currentMap();
    // Down and jump together drop the player through a one-way floor it
    // stands exactly on.
    if (current != nullptr && current->blockWidth > 0 && current->blockHeight > 0) {
        const obj::HitBox& box = player->bodyBox;
        // The pixel row just under the body box. With blocks 32 high and a box bottom at 95 this
        // is 96, a multiple of 32, so the player stands exactly on the top of block row 3; a
        // bottom at 96 gives 97 and no drop.
        const std::int32_t below = player->y + box.dy + box.bottom + 1;
        if (below % current->blockHeight == 0 &&
            current->asiba(player->x / current->blockWidth, below / current->blockHeight) == 1 &&
            (mask & kDownBit) != 0 && (mask & jumpMask()) != 0) {
            // One pixel is enough to take the box bottom off the block boundary, so the exact test
            // above no longer matches while the player falls.
            player->y += 1;
            player->startFalling(true);
        }
    }
    // Below the map's lower edge the player no longer gets input; without a map it still does.
    if (current == nullptr || player->y < current->pixelHeight) {
        (void)player->handleInput(input);
    }
}

// The stored x offset applies to a player facing left and is mirrored for the other side: an
// offset of -40 puts the receiver at x - 40 facing left and at x + 40 facing right.
void ObjectManager::placeReceiver() {
    const std::int32_t offsetX = player->facingRight ? -player->soakOffsetX : player->soakOffsetX;
    spiritReceiver->x = player->x + offsetX;
    spiritReceiver->y = player->y + player->soakOffsetY;
    spiritReceiver->facingRight = player->facingRight;
}

// Each enemy decides with runAI, using the player's position after this frame's move, before
// stepChara moves it. One that stepChara reports finished is deleted here, and the index stays for
// the enemy that slides into its place.
void ObjectManager::stepEnemies() {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(active_enemy.size());) {
        enemy::Enemy* e = active_enemy[static_cast<std::size_t>(i)];
        (void)e->runAI(player->x, player->y);
        if (stepChara(*e)) {
            delete llib::util::removeAt(active_enemy, i);
        } else {
            ++i;
        }
    }
}

// While the receiver has any flag set, every spirit is aimed at it again each frame, so the
// spirits follow a moving player. Once the flags are clear, absorbed spirits become free again
// before they are ticked.
void ObjectManager::stepSpirits() {
    for (item::EvilSpirit* spirit : sprits) {
        if (spiritReceiver->flags != 0) {
            spirit->homeTo(spiritReceiver->x, spiritReceiver->y);
        } else if (spirit->state == item::EvilSpirit::ABSORBED) {
            spirit->state = item::EvilSpirit::FREE;
        }
    }
    stepList(sprits);
}

// Ticks one character, then settles its footing over the distance it moved. True means the
// character is done: stepEnemies deletes such an enemy, while update passes the result for the
// player to its caller. A frozen character skips everything, animation included.
bool ObjectManager::stepChara(obj::CharaObject& chara) {
    if (chara.frozen) {
        return false;
    }
    // Taken before the tick, so the floor search can cover the whole path of this step and not
    // just its end point.
    const std::int32_t oldY = chara.y;
    const std::int32_t oldCentreX = chara.placedFootBox().dx;
    const bool finished = chara.tick();
    const bool airborne = (chara.flags & obj::AIRBORNE) != 0;
    if (!airborne && chara.flags != obj::HIT && (chara.flags & obj::STANDING) != 0) {
        // Speed does not carry over on the ground: it is cleared after each grounded step, and the
        // jump hold count is refilled for the next jump.
        chara.vx = 0.0f;
        chara.jumpHoldCounter = chara.jumpHoldFrames;
    }
    if (finished) {
        return true;
    }
    map::Map* current = currentMap();
    // A map without blocks (never loaded) has no footing to ask.
    if (current != nullptr && (current->blockWidth <= 0 || current->blockHeight <= 0)) {
        current = nullptr;
    }
    // A step that moved the character down is tested too, whatever its
    // speed after it: a skill or dash slash whose animation ends in the air
    // stops the fall inside the step, and a character that had just crossed
    // a one-way floor's top would then stand a pixel inside it and drop
    // through.
    const bool falling = chara.vy > 0.0f || ((chara.flags & obj::HIT) != 0 && chara.vy != 0.0f) ||
                         chara.y > oldY;
    if (current != nullptr && falling) {
        const obj::HitBox foot = chara.placedFootBox();
        const std::int32_t yTo = foot.dy + foot.bottom;
        // The earlier bottom is worked out from the current foot box and the distance moved: a
        // bottom now at 100 after y went from 60 to 68 gives a search from 92 to 100. A foot box
        // that changed during the tick therefore does not count as movement.
        const std::int32_t yFrom = yTo - (chara.y - oldY);
        std::int32_t floor = current->findFloor(foot.dx, oldCentreX, yFrom, yTo, airborne);
        // The centre of the foot box is asked first; its left and right edges are only a fallback,
        // which lets a character stand with its centre past a ledge.
        if (floor < 0) {
            floor = current->findEdgeFloor(foot.dx, foot.left, foot.right, yFrom, yTo);
        }
        if (floor >= 0) {
            // Solves y + footBox.dy + footBox.bottom = floor for y. With floor 96, dy 10 and
            // bottom 20, y becomes 66.
            chara.y = floor - chara.footBox.bottom - chara.footBox.dy;
            chara.land();
        } else {
            chara.startFalling(true);
        }
    }
    chara.updateAnimation();
    // Death by falling waits until y is a full cell height below the map: with a map 480 high and
    // a cell of 64, y must reach 544.
    if (current != nullptr && chara.y - chara.cellHeight() >= current->pixelHeight) {
        chara.life = 0;
        chara.die();
        return true;
    }
    return false;
}

// Moves enemies whose body box has come near the view from the waiting list to active_enemy, which
// is the list the step, push and hit passes use. Without a view port nobody wakes.
void ObjectManager::activateEnemies() {
    if (viewPort == nullptr) {
        return;
    }
    const ViewPort& v = *viewPort;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(enemy.size());) {
        enemy::Enemy* e = enemy[static_cast<std::size_t>(i)];
        const obj::HitBox& box = e->bodyBox;
        const std::int32_t left = e->x + box.dx + box.left;
        const std::int32_t top = e->y + box.dy + box.top;
        // Only the left edge is compared, so the right bound is widened by the box width. With
        // scrollX 320, a view 640 wide, a margin of 100 and a box 40 wide, left may lie from 220
        // to 1100.
        const bool inX = left >= v.scrollX - v.marginX &&
                         left <= v.scrollX + v.viewWidth + v.marginX + box.width();
        const bool inY = top >= v.scrollY - v.marginY &&
                         top <= v.scrollY + v.viewHeight + v.marginY + box.height();
        if (inX && inY) {
            if (e->damageAnimation) {
                e->damageAnimation->alpha = 255;
            }
            active_enemy.push_back(llib::util::removeAt(enemy, i));
        } else {
            ++i;
        }
    }
}

// Separates the player from each living enemy it overlaps by moving one of the two sideways. The
// player moves only if its gravityLevel is lower; on a tie the enemy gives way.
void ObjectManager::pushBodies() {
    for (enemy::Enemy* e : active_enemy) {
        if (e->isDead() || !player->hitTest(*e)) {
            continue;
        }
        // Called with true, placedBodyBox gives offsets that still need x added, as the sums below
        // do. keepPlayerInsideMap uses the call without an argument and passes its dx on as a
        // world centre.
        const obj::HitBox p = player->placedBodyBox(true);
        const obj::HitBox b = e->placedBodyBox(true);
        const bool playerLeft = player->x < e->x;
        if (player->gravityLevel < e->gravityLevel) {
            // The distance that makes the facing edges meet. With the player on the left, its
            // right edge at 115 and the enemy's left edge at 105, dx is -10 and the player is
            // moved back to the left.
            const std::int32_t dx = playerLeft
                                        ? e->x + b.dx + b.left - (player->x + p.dx + p.right)
                                        : e->x + b.dx + b.right - (player->x + p.dx + p.left);
            if (dx != 0) {
                player->x += dx;
                keepPlayerInsideMap(dx);
                // The camera already followed before the push, so it must follow again or the
                // screen positions would use a scroll for the old x.
                followCamera();
            }
        } else {
            const std::int32_t dx = playerLeft
                                        ? player->x + p.dx + p.right - (e->x + b.dx + b.left)
                                        : player->x + p.dx + p.left - (e->x + b.dx + b.right);
            e->x += dx;
        }
    }
}

// A push stops where a move would: at a wall, and at a map edge where no
// move event waits. Past such an edge there is no floor, and a player shoved
// there by a mud man rising at the edge would fall out of the map.
void ObjectManager::keepPlayerInsideMap(std::int32_t dx) {
    map::Map* current = currentMap();
    if (current == nullptr) {
        return;
    }
    const obj::HitBox b = player->placedBodyBox();
    // The box is built at the position after the push, and dx stands in for the speed, as hitWall
    // expects for a normal move.
    player->x = current->hitWall(map::MapBox{b.dx, b.dy, b.left, b.right, b.top, b.bottom},
                                 player->x, player->y, dx);
}

void ObjectManager::checkAttackHits() {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(attack_player.size());) {
        attack::AttackObject* a = attack_player[static_cast<std::size_t>(i)];
        bool spent = false;
        // Neither showHitEffect nor takeDamage may add to or remove from active_enemy, since that
        // would invalidate this loop.
        for (enemy::Enemy* e : active_enemy) {
            if (!e->hitTest(*a)) {
                continue;
            }
            a->showHitEffect(e->x, e->y);
            e->takeDamage(a->damage, a->knockX, a->knockY, a->stun);
            // A piercing attack goes on to the other enemies and stays in the list. Any other is
            // deleted at its first hit, so the loop must be left before the pointer is used again,
            // and the index stays on the attack that moved up.
            if (!a->piercing) {
                delete llib::util::removeAt(attack_player, i);
                spent = true;
                break;
            }
        }
        if (!spent) {
            ++i;
        }
    }
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(attack_enemy.size()); ++i) {
        attack::AttackObject* a = attack_enemy[static_cast<std::size_t>(i)];
        if (!player->hitTest(*a)) {
            continue;
        }
        a->showHitEffect(player->x, player->y);
        player->takeDamage(a->damage, a->knockX, a->knockY, a->stun);
        if (!a->piercing) {
            // One blow a frame: the next attack waits for the next frame.
            delete llib::util::removeAt(attack_enemy, i);
            break;
        }
    }
}

void ObjectManager::checkPickups() {
    // A dead player takes nothing: a heal would lift its life above 0 and the
    // game over would never come.
    if (player->isDead()) {
        return;
    }
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(heal_item.size());) {
        item::Item* heal = heal_item[static_cast<std::size_t>(i)];
        if (!heal->hitTest(*player)) {
            ++i;
            continue;
        }
        // Healing stops at the maximum: life 90 with a heal of 30 and a maximum of 100 gives 100.
        player->life = std::min(player->life + heal->value, player->maxLife);
        if (healSound != nullptr) {
            (void)healSound->play(false);
        }
        delete llib::util::removeAt(heal_item, i);
    }
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(scrolls.size());) {
        item::SpecialItem* scroll = scrolls[static_cast<std::size_t>(i)];
        if (!scroll->hitTest(*player)) {
            ++i;
            continue;
        }
        if (playerData != nullptr) {
            // Two ids switch on a skill flag in the player data; all others are appended to
            // scrollIds.
            if (scroll->scrollId == item::SpecialItem::RENGE_NO_SHO) {
                playerData->hasSkillN = true;
            } else if (scroll->scrollId == item::SpecialItem::TENGE_NO_SHO) {
                playerData->hasSkillJN = true;
            } else {
                playerData->scrollIds.push_back(scroll->scrollId);
            }
        }
        scroll->flags = obj::REMOVED;
        if (specialSound != nullptr) {
            (void)specialSound->play(false);
        }
        (void)llib::util::removeAt(scrolls, i);
        // A scroll with a value other than 0 leaves the list but is not deleted here; it lives on
        // with its flags set to REMOVED.
        if (scroll->value == 0) {
            delete scroll;
        }
    }
}

void ObjectManager::absorbSpirits() {
    item::EvilSpiritReceiver& r = *spiritReceiver;
    for (item::EvilSpirit* spirit : sprits) {
        // Only a spirit exactly on the receiver's point feeds it, and only while the receiver is
        // soaking. The spirit stays in the list, so it adds its step again in each frame it
        // remains there.
        if ((r.flags & obj::SOAKING) == 0 || spirit->x != r.x || spirit->y != r.y) {
            continue;
        }
        // A negative counter means no effect is running; one already counting is not restarted by
        // further spirits.
        if (r.effectCounter < 0) {
            r.effectCounter = 0;
        }
        r.flowerValue =
            std::min(r.flowerValue + spirit->absorbStep(), item::EvilSpiritReceiver::kFullFlower);
    }
}

// Needs the final scroll and final world positions, so it must follow every step that moves
// something. Enemies still waiting in the other list get no screen position.
void ObjectManager::setScreenPositions() {
    if (viewPort == nullptr) {
        return;
    }
    const ViewPort& v = *viewPort;
    placeOnScreen(*player, v);
    placeOnScreen(*spiritReceiver, v);
    const auto placeAll = [&v](auto& list) {
        for (auto* object : list) {
            placeOnScreen(*object, v);
        }
    };
    placeAll(active_enemy);
    placeAll(attack_player);
    placeAll(attack_enemy);
    placeAll(attack_effect);
    placeAll(heal_item);
    placeAll(scrolls);
    placeAll(sprits);
}

// The receiver is left out because placeReceiver sets it from the player's position in each frame.
void ObjectManager::shiftWorld(std::int32_t dx, std::int32_t dy) {
    if (player != nullptr) {
        shift(*player, dx, dy);
    }
    const auto shiftAll = [dx, dy](auto& list) {
        for (auto* object : list) {
            shift(*object, dx, dy);
        }
    };
    shiftAll(active_enemy);
    shiftAll(heal_item);
    shiftAll(scrolls);
    shiftAll(sprits);
    shiftAll(attack_player);
    shiftAll(attack_enemy);
    shiftAll(attack_effect);
}

} // namespace suiryo::action::manager
