#pragma once

#include <cstdint>

namespace suiryo::action::enemy {

class Enemy;

// The enemy kinds by enemy-layer cell value, 1 to 7 (Slime1, KillerBee,
// Snake, Centipede, RedSnake, MudManTypeS, MudManTypeS2).
struct EnemyKind {
    std::int32_t id;
    Enemy* (*make)();
};

// The table of every kind in id order.
const EnemyKind* enemyKinds(std::int32_t& count);
// A new enemy of the kind, or null for an id outside the table (the caller
// raises its own error).
Enemy* makeEnemy(std::int32_t id);

} // namespace suiryo::action::enemy
