#pragma once

// Pieces the action tests share: a stage without rules of its own, the
// shape of an in-memory map, and the picture preloads of a character that
// has no pictures.

#include "game/action/map/Map.h"
#include "game/action/map/MapLayer.h"
#include "game/action/stage/StageData.h"
#include "platform/graphics/Device.h"

#include <cstdint>
#include <memory>

namespace suiryo::action::testing {

// A stage without checkpoint rules or a scroll.
class RulelessStage final : public stage::StageData {
public:
    RulelessStage() : stage::StageData(800, 600) {}
    void onMapChange(std::int32_t, std::int32_t) override {}
    void createScrollItem(platform::gfx::Device*) override {}
};

// Gives an 800 x 600 map `columns` x `rows` blocks of `block` pixels and
// empty footing, enemy and move-event layers of that size.
inline void shapeMap(map::Map& map, std::int32_t columns, std::int32_t rows,
                     std::int32_t block = 32) {
    map.columns = columns;
    map.rows = rows;
    map.blockWidth = map.blockHeight = block;
    map.pixelWidth = columns * block;
    map.pixelHeight = rows * block;
    map.asibaLayer = std::make_unique<map::MapLayer>(false, 800, 600, columns, rows);
    map.enemyLayer = std::make_unique<map::MapLayer>(false, 800, 600, columns, rows);
    map.moveEventLayer = std::make_unique<map::MapLayer>(false, 800, 600, columns, rows);
}

// A character (CharaObject or a kind of it) whose picture preloads read
// nothing.
template <typename Base> class WithoutPreloads : public Base {
public:
    using Base::Base;
    void preloadWaitTexture(platform::gfx::Device*) override {}
    void preloadWalkTexture(platform::gfx::Device*) override {}
    void preloadDashTexture(platform::gfx::Device*) override {}
    void preloadJumpUpTexture(platform::gfx::Device*) override {}
    void preloadJumpDownTexture(platform::gfx::Device*) override {}
    void preloadDamageTexture(platform::gfx::Device*) override {}
    void preloadDeadTexture(platform::gfx::Device*) override {}
    void preloadEffectTextures(platform::gfx::Device*) override {}
};

// The same for an enemy, which also preloads its attack picture.
template <typename Base> class EnemyWithoutPreloads : public WithoutPreloads<Base> {
public:
    using WithoutPreloads<Base>::WithoutPreloads;
    void preloadAttackTexture(platform::gfx::Device*) override {}
};

} // namespace suiryo::action::testing
