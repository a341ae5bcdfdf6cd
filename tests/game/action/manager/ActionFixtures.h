#pragma once

// Small stage fixtures for the object manager, the player and the items: a
// map built in memory, a stage around it, an input that plays a script of
// button masks through the real repeat records, and fake enemies and
// attacks that record their steps.

#include "framework/cache/TextureCache.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"
#include "framework/input/InputRepeat.h"
#include "game/action/attack/AttackObject.h"
#include "game/action/enemy/Enemy.h"
#include "game/action/item/EvilSpiritReceiver.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/manager/ViewPort.h"
#include "game/action/map/Map.h"
#include "game/action/player/Kaya.h"
#include "game/action/stage/StageData.h"
#include "game/data/PlayerData.h"
#include "tests/game/action/ActionTestKit.h"
#include "tests/support/TempDir.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace suiryo::action::testing {

using Trace = std::vector<std::string>;

// A map of 32-pixel blocks with one footing row filled with a value (2
// solid, 1 one-way) and empty move-event and enemy layers.
inline std::unique_ptr<map::Map> makeMap(std::int32_t columns, std::int32_t rows,
                                         std::int32_t floorRow, std::int32_t floorValue = 2) {
    auto made = std::make_unique<map::Map>(800, 600);
    made->id = 1;
    shapeMap(*made, columns, rows);
    for (std::int32_t c = 0; c < columns; ++c) {
        for (std::int32_t r = 0; r < rows; ++r) {
            made->asibaLayer->setCell(c, r, r == floorRow ? floorValue : 0);
            made->enemyLayer->setCell(c, r, 0);
            made->moveEventLayer->setCell(c, r, 0);
        }
    }
    return made;
}

using TestStage = RulelessStage;

// The stage scene's button masks.
constexpr std::int32_t kDown = 2;
constexpr std::int32_t kLeft = 4;
constexpr std::int32_t kRight = 8;
constexpr std::int32_t kAttack = 16;
constexpr std::int32_t kJump = 32;
constexpr std::int32_t kSkill = 64;
constexpr std::int32_t kSoak = 128;
constexpr std::int32_t kLiberate = 256;

// The stage scene's button set-up over a scripted keyboard: directions,
// attack, skill and soak report a push once; jump reports it in every held
// frame. Every poll of one frame answers the mask the frame's update read.
class FrameInput final : public llib::dxt::event::InputRepeat {
public:
    FrameInput() {
        for (std::int32_t mask : {1, 2, 4, 8, 16, 64, 128, 256}) {
            configure(mask, 0, 0, 0, 0);
        }
        configure(32, 4, 0, 0, 0);
    }
    void configure(std::int32_t mask, std::int32_t mode, std::int32_t interval, std::int32_t delay,
                   std::int32_t limit) override {
        InputRepeat::configure(mask, mode, interval, delay, limit);
    }
    bool setup(platform::InputSystem*, platform::WindowHandle) override { return true; }
    // The next frame's held mask.
    void push(std::int32_t mask) { script.push_back(mask); }
    void push(std::int32_t mask, std::int32_t frames) {
        for (std::int32_t i = 0; i < frames; ++i) {
            push(mask);
        }
    }
    std::int32_t poll() override { return current; }
    void update() override {
        current = 0;
        if (!script.empty()) {
            current = script.front();
            script.pop_front();
        }
        InputRepeat::update();
    }

private:
    std::deque<std::int32_t> script;
    std::int32_t current = 0;
};

// An enemy that stands still (no behaviour) and records its steps.
class FakeEnemy : public EnemyWithoutPreloads<enemy::Enemy> {
public:
    explicit FakeEnemy(Trace* trace = nullptr, std::string name = "enemy")
        : trace(trace), name(std::move(name)) {
        life = maxLife = 100;
        gravityLevel = 5;
        bodyBox = obj::HitBox{0, 0, -10, 10, -10, 10};
        footBox = obj::HitBox{0, 10, -10, 10, 0, 0};
        hitBoxes.push_back(obj::HitBox{0, 0, -10, 10, -10, 10});
    }
    llib::LString waitImage() override { return u"fake"; }
    llib::LString walkImage() override { return u"fake"; }
    llib::LString dashImage() override { return u"fake"; }
    llib::LString jumpUpImage() override { return u"fake"; }
    llib::LString jumpDownImage() override { return u"fake"; }
    llib::LString damageImage() override { return u"fake"; }
    llib::LString deadImage() override { return u"fake"; }
    llib::LString attackImage() override { return u"fake"; }
    void dropItem() override {}
    void releaseSpirits() override {}
    bool runAI(std::int32_t, std::int32_t) override {
        record("ai");
        return false;
    }
    bool update() override {
        record("step");
        return enemy::Enemy::update();
    }
    void takeDamage(std::int32_t amount, std::int32_t knockX, std::int32_t knockY,
                    std::int32_t stun) override {
        record("damage " + std::to_string(amount));
        hits.push_back({amount, knockX, knockY, stun});
        enemy::Enemy::takeDamage(amount, knockX, knockY, stun);
    }
    void record(const std::string& what) {
        if (trace != nullptr) {
            trace->push_back(name + " " + what);
        }
    }

    struct Hit {
        std::int32_t amount, knockX, knockY, stun;
    };
    std::vector<Hit> hits;
    Trace* trace;
    std::string name;
};

// An attack area that stays until it hits (or is told to finish).
class FakeAttack final : public attack::AttackObject {
public:
    FakeAttack(std::int32_t kind, Trace* trace = nullptr, std::string name = "attack")
        : attack::AttackObject(kind), trace(trace), name(std::move(name)) {
        hitBoxes.push_back(obj::HitBox{0, 0, -10, 10, -10, 10});
        damage = 10;
        knockX = 2;
        knockY = -3;
        stun = 7;
    }
    bool update() override {
        if (trace != nullptr) {
            trace->push_back(name + " step");
        }
        return finish;
    }
    bool finish = false;
    Trace* trace;
    std::string name;
};

// A Kaya that records its input and step calls.
class TracingKaya final : public player::Kaya {
public:
    explicit TracingKaya(Trace* trace) : trace(trace) {}
    bool handleInput(llib::dxt::event::InputInterface& input) override {
        trace->push_back("player input");
        return player::Kaya::handleInput(input);
    }
    bool update() override {
        trace->push_back("player step");
        return player::Kaya::update();
    }
    Trace* trace;
};

// A picture without pixels: only its cell grid, which is all the animation
// steps use.
inline llib::dxt::material::Texture* fakePicture(std::int32_t frames, std::int32_t cell = 128) {
    auto* t = new llib::dxt::material::Texture();
    t->width = cell * frames;
    t->height = cell;
    t->cellWidth = cell;
    t->cellHeight = cell;
    t->frameCount = frames;
    t->columns = frames;
    t->rows = 1;
    return t;
}

inline std::unique_ptr<llib::dxt::material::TextureHolder> ownedFake(std::int32_t frames) {
    auto holder = std::make_unique<llib::dxt::material::TextureHolder>(true);
    holder->setTexture(fakePicture(frames));
    return holder;
}

// Kaya's cached pictures with their frame counts.
inline void cacheKayaPictures(llib::dxt::material::TextureCache& cache) {
    const std::pair<const char16_t*, std::int32_t> pictures[] = {
        {u"image/kaya_wait.ltx", 16},
        {u"image/kaya_walk.ltx", 3},
        {u"image/kaya_dash.ltx", 4},
        {u"image/kaya_jump_up.ltx", 2},
        {u"image/kaya_jump_down.ltx", 2},
        {u"image/kaya_damage.ltx", 1},
        {u"image/kaya_dead.ltx", 2},
        {u"image/kaya_liberate.ltx", 12},
        {u"image/kaya_dash_atk.ltx", 5},
        {u"image/kaya_soak.ltx", 1},
        {u"image/kaya_squat1.ltx", 1},
        {u"image/aura.ltx", 6},
        {u"image/aura_central.ltx", 1},
        {u"image/liberate_shougekiha.ltx", 1},
        {u"image/rsgk.ltx", 3},
        {u"image\\skillname_kayaN.ltx", 1},
        {u"image\\skillname_kayaJN.ltx", 1},
    };
    for (const auto& [name, frames] : pictures) {
        auto* t = fakePicture(frames);
        if (!cache.add(name, t)) {
            delete t;
        }
    }
}

// What Kaya's own preloads would read, as fake pictures.
inline void giveOwnPictures(player::Kaya& kaya) {
    for (auto& hit : kaya.comboAnimations) {
        hit = ownedFake(4);
    }
    kaya.dashSlashAnimation = ownedFake(5);
    kaya.jumpAttack1Animation = ownedFake(3);
    kaya.jumpAttack2Animation = ownedFake(3);
    kaya.skillNAnimation = ownedFake(8);
    kaya.skillJNAnimation = ownedFake(24);
    kaya.sparkSlash = ownedFake(1);
    kaya.sparkSlashR = ownedFake(1);
    kaya.sparkSlashDash = ownedFake(1);
    kaya.sparkSlashSkill1 = ownedFake(1);
    auto rsgk = std::make_unique<llib::dxt::material::TextureHolder>(false);
    rsgk->setTexture(kaya.manager->textureCache->get(u"image/rsgk.ltx"));
    kaya.renshougekiAnimation = std::move(rsgk);
}

// A manager over a one-screen-high map (floor row 18, its top at y 576)
// with the view, the progress record and a Kaya standing at (400, 526).
struct StageFixture {
    explicit StageFixture(std::int32_t columns = 50, std::int32_t floorValue = 2) {
        stage.maps.push_back(makeMap(columns, 19, 18, floorValue));
        stage.currentMap = stage.maps.front().get();
        view.viewWidth = 800;
        view.viewHeight = 600;
        view.mapWidth = stage.currentMap->pixelWidth;
        view.mapHeight = stage.currentMap->pixelHeight;
        manager.viewPort = &view;
        manager.stage = &stage;
        manager.playerData = &progress;
        manager.textureCache = &cache;
        stage.manager = &manager;
        cacheKayaPictures(cache);
    }
    // Makes the player (the factory's kind) and lets it settle on the floor.
    player::Kaya& kaya() { return dynamic_cast<player::Kaya&>(*manager.player); }
    player::Player& makePlayer(std::int32_t x = 400, std::int32_t y = 526) {
        manager.createPlayer();
        manager.player->x = x;
        manager.player->y = y;
        manager.player->loadAnimations();
        if (auto* kaya = dynamic_cast<player::Kaya*>(manager.player)) {
            giveOwnPictures(*kaya);
        }
        for (int i = 0; i < 3; ++i) {
            (void)manager.update(nullptr);
        }
        return *manager.player;
    }
    // One frame with the mask held.
    bool frame(std::int32_t held) {
        input.push(held);
        input.update();
        return manager.update(&input);
    }
    void frames(std::int32_t held, std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            (void)frame(held);
        }
    }

    // The progress record reads its file from the working directory.
    testsupport::TempDir dir;
    llib::dxt::material::TextureCache cache;
    TestStage stage;
    manager::ViewPort view;
    data::PlayerData progress;
    manager::ObjectManager manager;
    FrameInput input;
};

} // namespace suiryo::action::testing
