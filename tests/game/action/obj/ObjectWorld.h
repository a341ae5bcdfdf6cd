#pragma once

#include "framework/cache/TextureCache.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"
#include "framework/graphics/TextureHolder.h"
#include "game/action/manager/ObjectManager.h"
#include "game/action/manager/ViewPort.h"
#include "game/action/map/Map.h"
#include "game/action/map/MapLayer.h"
#include "game/action/obj/CharaObject.h"
#include "game/action/stage/StageData.h"
#include "platform/graphics/DeviceFactory.h"
#include "tests/game/action/ActionTestKit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace objtest {

using namespace suiryo::action;

using PlainStage = suiryo::action::testing::RulelessStage;

// A stage world built in memory: a software device, a texture cache, one map
// whose footing is drawn as text ('.' 0, '0'-'9', 'a'-'e' 10-14), the stage
// holding it, a view and a real object manager over them.
class ObjectWorld {
public:
    explicit ObjectWorld(const std::vector<std::string>& footing, std::int32_t block = 32)
        : device(platform::gfx::SoftwareDeviceFactory().create({})), map(800, 600) {
        const auto rows = static_cast<std::int32_t>(footing.size());
        const auto columns = static_cast<std::int32_t>(footing.at(0).size());
        suiryo::action::testing::shapeMap(map, columns, rows, block);
        map.id = 1;
        for (std::int32_t r = 0; r < rows; ++r) {
            for (std::int32_t c = 0; c < columns; ++c) {
                const char v = footing[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                map.asibaLayer->setCell(c, r, v == '.' ? 0 : v >= 'a' ? v - 'a' + 10 : v - '0');
            }
        }
        stage.currentMap = &map;
        view.viewWidth = 800;
        view.viewHeight = 600;
        view.mapWidth = map.pixelWidth;
        view.mapHeight = map.pixelHeight;
        manager.textureCache = &cache;
        manager.stage = &stage;
        manager.viewPort = &view;
    }
    ~ObjectWorld() { manager.clearObjects(); }

    // A cached picture of frames cells of w x h in one row (white).
    llib::dxt::material::Texture* addCells(const std::u16string& name, std::int32_t w,
                                           std::int32_t h, std::int32_t frames) {
        auto texture = std::make_unique<llib::dxt::material::Texture>();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * frames * h), 0xFFFFFFFFu);
        (void)texture->createFromPixels(device.get(), w * frames, h, pixels.data());
        texture->cellWidth = w;
        texture->cellHeight = h;
        texture->columns = frames;
        texture->rows = 1;
        texture->frameCount = frames;
        llib::dxt::material::Texture* raw = texture.get();
        if (!cache.add(name, raw)) {
            return cache.find(name);
        }
        (void)texture.release();
        return raw;
    }

    // Adopts a character the way the manager does.
    template <typename T> T& adopt(T& object, float gravityScale = 2.0f) {
        object.manager = &manager;
        object.gravityScale = gravityScale;
        return object;
    }

    // The manager's character step, n times; true when it reported the end.
    bool steps(obj::CharaObject& chara, int n = 1) {
        bool finished = false;
        for (int i = 0; i < n && !finished; ++i) {
            finished = manager.stepChara(chara);
        }
        return finished;
    }

    std::unique_ptr<platform::gfx::Device> device;
    llib::dxt::material::TextureCache cache;
    map::Map map;
    PlainStage stage;
    manager::ViewPort view;
    manager::ObjectManager manager;
};

// A plain character for physics tests: a 20 x 40 body on a foot line 20
// below the centre, level-5 gravity, no AI.
class TestChara : public suiryo::action::testing::WithoutPreloads<obj::CharaObject> {
public:
    explicit TestChara(std::int32_t kind = obj::KIND_PLAYER) : WithoutPreloads(kind) {
        gravityLevel = 5;
        bodyBox = obj::HitBox{0, 0, -10, 10, -20, 20};
        footBox = obj::HitBox{0, 20, -10, 10, 0, 0};
        hitBoxes.push_back(bodyBox);
        life = maxLife = 100;
    }
    llib::LString waitImage() override { return u"wait"; }
    llib::LString walkImage() override { return u"walk"; }
    llib::LString dashImage() override { return u"dash"; }
    llib::LString jumpUpImage() override { return u"up"; }
    llib::LString jumpDownImage() override { return u"down"; }
    llib::LString damageImage() override { return u"damage"; }
    llib::LString deadImage() override { return u"dead"; }
    void die() override {
        dead = true;
        flags |= obj::REMOVED;
    }
    bool isDead() override { return dead; }
    bool stepDying() override { return true; }
    void groundAttackAnimation() override {}
    void groundSkillAnimation() override {}
    void airAttackAnimation() override {}
    void airSkillAnimation() override {}
    void think() override {}

    bool dead = false;
};

// The footing rows as text: `rows` lines of `columns` characters, empty
// except the listed rows.
inline std::vector<std::string> emptyRows(std::int32_t columns, std::int32_t rows) {
    return std::vector<std::string>(static_cast<std::size_t>(rows),
                                    std::string(static_cast<std::size_t>(columns), '.'));
}

} // namespace objtest

#include "game/action/enemy/Enemy.h"

namespace objtest {

// An enemy with the base behaviour and no pictures of its own.
class TestEnemy
    : public suiryo::action::testing::EnemyWithoutPreloads<suiryo::action::enemy::Enemy> {
public:
    TestEnemy() {
        life = maxLife = 100;
        gravityLevel = 5;
        bodyBox = obj::HitBox{0, 0, -10, 10, -20, 20};
        footBox = obj::HitBox{0, 20, -10, 10, 0, 0};
        hitBoxes.push_back(bodyBox);
    }
    llib::LString waitImage() override { return u"e_wait"; }
    llib::LString walkImage() override { return u"e_walk"; }
    llib::LString dashImage() override { return u"e_walk"; }
    llib::LString jumpUpImage() override { return u"e_wait"; }
    llib::LString jumpDownImage() override { return u"e_wait"; }
    llib::LString damageImage() override { return u"e_damage"; }
    llib::LString deadImage() override { return u"e_damage"; }
    llib::LString attackImage() override { return u"e_attack"; }
};

} // namespace objtest
