#pragma once

#include <cstdint>

namespace suiryo::action::obj {

// Kind tags: what an object is, in ActionObject::kind.
inline constexpr std::int32_t KIND_EFFECT = 0x10000;
inline constexpr std::int32_t KIND_PLAYER = 0x10001;
inline constexpr std::int32_t KIND_ENEMY = 0x10002;
inline constexpr std::int32_t KIND_PLAYER_ATTACK = 0x10003;
inline constexpr std::int32_t KIND_ENEMY_ATTACK = 0x10004;
inline constexpr std::int32_t KIND_ITEM = 0x10005;
inline constexpr std::int32_t KIND_EVIL_SPIRIT = 0x10006;
inline constexpr std::int32_t KIND_SPIRIT_RECEIVER = 0x10007;

// Flag bits of ActionObject::flags. Several state changes assign the whole
// word, so a bit not named as kept by one of them is cleared.
inline constexpr std::int32_t STANDING = 0x1;
// Invulnerable after a hit (drawn with alpha 150); on attacks: not active yet.
inline constexpr std::int32_t BLINKING = 0x2;
inline constexpr std::int32_t WALKING = 0x4;
inline constexpr std::int32_t AIRBORNE = 0x8;
inline constexpr std::int32_t DASHING = 0x20;
// Knocked back and stunned.
inline constexpr std::int32_t HIT = 0x40;
// Between the first and second landing after a heavy knock-back.
inline constexpr std::int32_t BOUNCING = 0x80;
// Dead, collected or spent; ignored by hit tests.
inline constexpr std::int32_t REMOVED = 0x100;
inline constexpr std::int32_t SOAKING = 0x400;
inline constexpr std::int32_t LIBERATING = 0x800;
inline constexpr std::int32_t LIBERATED = 0x1000;
inline constexpr std::int32_t ATTACKING = 0x4000;
inline constexpr std::int32_t DASH_SLASH = 0x8000;
inline constexpr std::int32_t SKILL = 0x10000;

} // namespace suiryo::action::obj
