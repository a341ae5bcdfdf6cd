/*
 * Turns an enemy id into a new object of the matching class. makeEnemy scans kKinds and calls the
 * stored function; enemyKinds lends out the same static table.
 */
#include "game/action/enemy/EnemyFactory.h"

#include "game/action/enemy/Centipede.h"
#include "game/action/enemy/KillerBee.h"
#include "game/action/enemy/MudManTypeS.h"
#include "game/action/enemy/Slime1.h"
#include "game/action/enemy/Snake.h"

#include <array>

namespace suiryo::action::enemy {

namespace {

// Constructors have no address, so this supplies one to store. The caller owns the result.
template <typename Kind> Enemy* make() {
    return new Kind();
}

constexpr std::array<EnemyKind, 7> kKinds{{
    {1, &make<Slime1>},
    {2, &make<KillerBee>},
    {3, &make<Snake>},
    {4, &make<Centipede>},
    {5, &make<RedSnake>},
    {6, &make<MudManTypeS>},
    {7, &make<MudManTypeS2>},
}};

} // namespace

const EnemyKind* enemyKinds(std::int32_t& count) {
    count = static_cast<std::int32_t>(kKinds.size());
    return kKinds.data();
}

Enemy* makeEnemy(std::int32_t id) {
    for (const EnemyKind& kind : kKinds) {
        if (kind.id == id) {
            return kind.make();
        }
    }
    return nullptr;
}

} // namespace suiryo::action::enemy
