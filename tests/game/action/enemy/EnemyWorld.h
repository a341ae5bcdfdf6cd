#pragma once

#include "game/action/attack/AttackObject.h"
#include "platform/random/Random.h"
#include "tests/game/action/obj/ObjectWorld.h"

#include <algorithm>

namespace objtest {

// 40 x 19 blocks with a solid floor in row 18 (top edge y 576).
inline std::vector<std::string> groundRows() {
    auto rows = emptyRows(40, 19);
    rows[18] = std::string(40, '2');
    return rows;
}

// Places a character standing with its foot line on y 576.
inline void standOnGround(obj::CharaObject& c, std::int32_t x) {
    c.x = x;
    c.y = 576 - c.footBox.dy;
    c.flags = obj::STANDING;
}

// One frame of the manager's enemy and enemy-attack steps: the enemy's
// behaviour, its character step, then every enemy attack's frame step with
// the finished ones deleted.
inline bool enemyFrame(ObjectWorld& world, suiryo::action::enemy::Enemy& enemy, std::int32_t px,
                       std::int32_t py) {
    (void)enemy.runAI(px, py);
    const bool finished = world.manager.stepChara(enemy);
    auto& attacks = world.manager.attack_enemy;
    for (std::size_t i = 0; i < attacks.size();) {
        if (attacks[i]->tick()) {
            delete attacks[i];
            attacks.erase(attacks.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return finished;
}

// Deletes and forgets every enemy attack.
inline void clearAttacks(ObjectWorld& world) {
    for (auto* a : world.manager.attack_enemy) {
        delete a;
    }
    world.manager.attack_enemy.clear();
}

// Scripted values for the game's generator while the object lives.
class ScriptedRand {
public:
    explicit ScriptedRand(std::initializer_list<int> values) {
        for (int v : values) {
            generator.push(v);
        }
        platform::setCrtRandom(&generator);
    }
    ~ScriptedRand() { platform::setCrtRandom(nullptr); }
    ScriptedRand(const ScriptedRand&) = delete;
    ScriptedRand& operator=(const ScriptedRand&) = delete;

    platform::ScriptedCrtRandom generator;
};

} // namespace objtest
