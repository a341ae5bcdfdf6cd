#include "bench/game/HeadlessStage.h"

#include "framework/graphics/Texture.h"
#include "game/action/attack/Slash.h"
#include "game/action/enemy/Enemy.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/manager/ViewPort.h"
#include "game/action/map/Map.h"
#include "game/action/obj/ObjectFlags.h"
#include "game/action/player/Kaya.h"
#include "game/action/scene/ActionScene.h"
#include "game/action/stage/StageData.h"
#include "game/action/stage/StageHost.h"

#include <algorithm>
#include <set>

namespace bench {

using suiryo::action::ActionScene;

std::unique_ptr<platform::gfx::Device> KeptDeviceFactory::create(platform::gfx::DeviceKind) {
    auto made = std::make_unique<platform::gfx::SoftwareDevice>();
    device = made.get();
    return made;
}

namespace {

// Frames for Kaya to land and the spawned enemies to reach the floor.
constexpr int kSettleFrames = 60;

suiryo::action::player::Kaya* kayaOf(const ActionScene& stage) {
    return dynamic_cast<suiryo::action::player::Kaya*>(stage.objectManager->player);
}

} // namespace

StageBench::StageBench(Situation situation, std::int32_t liveSparks)
    : situation_(situation), liveSparks_(liveSparks) {
    stage_ = run_.toTitle() ? run_.toStage() : nullptr;
    if (stage_ == nullptr || devices_.device == nullptr) {
        error_ = "stage 1 of the sample content did not start";
        return;
    }
    suiryo::action::player::Kaya* kaya = kayaOf(*stage_);
    if (kaya == nullptr || stage_->stage->currentMap == nullptr) {
        error_ = "no Kaya in a loaded map";
        return;
    }
    // A slash of Kaya's combo that never hits by itself: it strikes the
    // sparks where her hits would, through the manager's effect list.
    striker_ = std::make_unique<suiryo::action::attack::Slash>(
        suiryo::action::obj::KIND_PLAYER_ATTACK, 1, 1);
    striker_->manager = stage_->objectManager.get();
    striker_->setSpark(kaya->sparkSlash.get());
    striker_->sound = kaya->slashSounds[0];
    // The enemies the map placed out of view would wait there and count as
    // spawned ones on their way.
    suiryo::action::manager::ObjectManager& manager = *stage_->objectManager;
    for (suiryo::action::enemy::Enemy* placed : manager.enemy) {
        delete placed;
    }
    manager.enemy.clear();
    wantedEnemies_ = situation == Situation::Enemies ? kManyEnemies : 1;
    if (situation == Situation::DenseMap) {
        fillMap();
    }
    for (int i = 0; i < kSettleFrames; ++i) {
        prepare();
        if (!frame()) {
            error_ = "the stage ended while the situation was set up";
            return;
        }
    }
    if (liveEnemies() < wantedEnemies_) {
        error_ = "the spawned enemies did not stay";
    }
}

StageBench::~StageBench() {
    for (suiryo::action::obj::ActionObject* kept : keptEffects_) {
        delete kept;
    }
}

void StageBench::prepare(bool sparks) {
    suiryo::action::manager::ObjectManager& manager = *stage_->objectManager;
    manager.player->life = 100;
    const auto waiting = static_cast<std::int32_t>(manager.enemy.size());
    const std::int32_t missing = wantedEnemies_ - liveEnemies() - waiting;
    if (missing > 0) {
        spawnEnemies(missing);
    }
    if (sparks && situation_ == Situation::Sparks) {
        strikeSparks();
    }
}

bool StageBench::frame() {
    return run_.frame() && run_.app().getCurrentScene() == stage_ &&
           stage_->flags == ActionScene::PLAYING;
}

void StageBench::swapEffects() {
    std::swap(stage_->objectManager->attack_effect, keptEffects_);
}

// Enemies of every kind in turn, spread over both sides of Kaya a little
// above her (they drop onto the floor she stands on), inside the map and
// close enough that a hundred of them stand on screen.
void StageBench::spawnEnemies(std::int32_t count) {
    const suiryo::action::manager::ObjectManager& manager = *stage_->objectManager;
    const suiryo::action::map::Map& map = *stage_->stage->currentMap;
    const auto& kaya = *manager.player;
    const std::int32_t kinds = suiryo::action::manager::ObjectManager::kLastEnemyId;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t slot = liveEnemies() + static_cast<std::int32_t>(manager.enemy.size());
        const std::int32_t side = slot % 2 == 0 ? 1 : -1;
        const std::int32_t x =
            std::clamp(kaya.x + side * (48 + 8 * (slot / 2)), 32, map.pixelWidth - 32);
        stage_->stage->host().spawnEnemy(1 + slot % kinds, x, kaya.y - 48);
    }
}

// The sparks of this frame, in front of Kaya where her cuts meet their
// victims (a fixed pseudo-random scatter, the same in every run).
void StageBench::strikeSparks() {
    const auto& kaya = *stage_->objectManager->player;
    striker_->facingRight = kaya.facingRight;
    for (sparkCredit_ += liveSparks_; sparkCredit_ >= kSparkFrames; sparkCredit_ -= kSparkFrames) {
        sparkSeed_ = sparkSeed_ * 1103515245u + 12345u;
        const auto dx = static_cast<std::int32_t>((sparkSeed_ >> 8) % 200u);
        const auto dy = static_cast<std::int32_t>((sparkSeed_ >> 20) % 120u) - 80;
        striker_->placeHitEffect(kaya.x + (kaya.facingRight ? dx : -dx), kaya.y + dy);
    }
}

// Every cell of the four picture layers holds a chip, the chips the layer
// already uses in turn (any of its picture's cells when it uses none).
void StageBench::fillMap() {
    for (suiryo::action::map::MapLayer* layer : stage_->stage->currentMap->layers) {
        if (layer == nullptr || !layer->drawable || !layer->chips) {
            continue;
        }
        std::set<std::int32_t> used;
        for (std::int32_t v : layer->cells) {
            if (v > 0) {
                used.insert(v);
            }
        }
        for (std::int32_t v = 1; used.empty() && v < layer->chips->getFrameCount(); ++v) {
            used.insert(v);
        }
        if (used.empty()) {
            continue;
        }
        const std::vector<std::int32_t> chips(used.begin(), used.end());
        for (std::int32_t c = 0; c < layer->columns; ++c) {
            for (std::int32_t r = 0; r < layer->rows; ++r) {
                const auto pick = static_cast<std::size_t>(c * 7 + r * 3) % chips.size();
                layer->setCell(c, r, chips[pick]);
            }
        }
    }
}

std::int32_t StageBench::liveEnemies() const {
    const auto& active = stage_->objectManager->active_enemy;
    return static_cast<std::int32_t>(
        std::count_if(active.begin(), active.end(), [](auto* e) { return !e->isDead(); }));
}

std::int32_t StageBench::liveEffects() const {
    return static_cast<std::int32_t>(stage_->objectManager->attack_effect.size());
}

std::int32_t StageBench::drawnCells() const {
    std::int32_t cells = 0;
    for (const suiryo::action::map::MapLayer* layer : stage_->stage->currentMap->layers) {
        if (layer == nullptr || !layer->drawable || !layer->chips) {
            continue;
        }
        const std::int32_t cw = layer->chips->getCellWidth();
        const std::int32_t ch = layer->chips->getCellHeight();
        if (cw < 1 || ch < 1) {
            continue;
        }
        const std::int32_t endColumn =
            std::min((layer->viewWidth + layer->scrollX) / cw + 1, layer->columns);
        const std::int32_t endRow =
            std::min((layer->viewHeight + layer->scrollY) / ch + 1, layer->rows);
        for (std::int32_t c = std::max(layer->scrollX / cw, 0); c < endColumn; ++c) {
            for (std::int32_t r = std::max(layer->scrollY / ch, 0); r < endRow; ++r) {
                cells += layer->getCell(c, r) > 0 ? 1 : 0;
            }
        }
    }
    return cells;
}

std::uint64_t StageBench::rasterisedQuads() const {
    const platform::gfx::SoftwareDevice& device = *devices_.device;
    return device.rasterPathCount(platform::gfx::RasterPath::Tabulated) +
           device.rasterPathCount(platform::gfx::RasterPath::PerPixel);
}

} // namespace bench
