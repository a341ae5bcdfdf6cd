/*
 * Implements the stage's host interface for tests by writing each request into public fields that
 * a test reads afterwards. Counters and shift sums grow over the host's whole life, while the size
 * and player position keep just the last value. Screen effects go into a real layer, and scrolls
 * are real heap objects, so code that looks at either works on live state. The facing, the skills
 * and the quiet-update hook are inputs a test sets beforehand.
 */
#pragma once

#include "adventure/effect/ScreenEffectLayer.h"
#include "game/action/item/Scrolls.h"
#include "game/action/obj/ObjectFlags.h"
#include "game/action/stage/StageHost.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace suiryo::action::stage::test {

// A stage host that records what the stage asks of the manager and scene,
// with a real effect layer standing in for the scene's.
class FakeStageHost final : public StageHost {
public:
    struct Spawn {
        std::int32_t kind, x, y;
        bool operator==(const Spawn&) const = default;
    };
    struct Placed {
        item::SpecialItem* item;
        std::int32_t x, y;
    };

    FakeStageHost() {
        // The same 800 by 600 that the tests pass to their stages as the screen size.
        layer.width = 800;
        layer.height = 600;
    }

    void setSceneFlags(std::int32_t f) override { flags = f; }
    void startScreenEffect(lae::adv::effect::ShiftEffect* effect) override {
        events.push_back(effect->in ? "reveal" : "cover");
        layer.install(effect);
    }
    const lae::adv::effect::ShiftEffect* currentScreenEffect() const override {
        return layer.effect;
    }
    void preloadEnemies() override { ++preloads; }
    void setMapSize(std::int32_t w, std::int32_t h) override {
        mapWidth = w;
        mapHeight = h;
    }
    void emptyObjectLists() override {
        // Clearing both lists leaves just the newest map's objects after a second entry. The
        // scrolls themselves are not deleted, as `placed` only borrows them.
        ++emptied;
        spawns.clear();
        placed.clear();
    }
    void spawnEnemy(std::int32_t kind, std::int32_t x, std::int32_t y) override {
        spawns.push_back({kind, x, y});
    }
    void shiftWorld(std::int32_t dx, std::int32_t dy) override {
        // Opposite moves cancel in the sums: shifts of 8 and -8 leave shiftedX at 0 but `shifts`
        // at 2.
        shiftedX += dx;
        shiftedY += dy;
        ++shifts;
    }
    void updateWithoutInput() override {
        ++quietUpdates;
        // Calling an empty std::function throws, so the hook is optional. It runs after the count
        // is raised and sees 1 on the first update.
        if (onQuietUpdate) {
            onQuietUpdate();
        }
    }
    void placePlayer(std::int32_t x, std::int32_t y) override {
        playerX = x;
        playerY = y;
    }
    bool playerFacesRight() const override { return facingRight; }
    item::SpecialItem* makeScroll(StageScroll kind, platform::gfx::Device*) override {
        ++scrollsMade;
        // Any kind other than Tenge gives the second scroll type. The new object must come back
        // through deleteScroll() for the two counts to match.
        if (kind == StageScroll::Tenge) {
            return new item::TengeNoSho();
        }
        return new item::MitibikiNoSho();
    }
    void deleteScroll(item::SpecialItem* scroll) override {
        ++scrollsDeleted;
        delete scroll;
    }
    bool isScrollTaken(const item::SpecialItem* scroll) const override {
        return (scroll->flags & obj::REMOVED) != 0;
    }
    // Replaces the whole flag word, so other bits are lost, whereas isScrollTaken() tests the one
    // bit.
    void markScrollTaken(item::SpecialItem* scroll) override { scroll->flags = obj::REMOVED; }
    void placeScroll(item::SpecialItem* scroll, std::int32_t x, std::int32_t y) override {
        placed.push_back({scroll, x, y});
    }
    bool skillFlag(std::int32_t number) const override {
        // Skills count from 1: number 8 reads skills[7], while 0 and 9 give false before the array
        // is touched.
        return number >= 1 && number <= 8 && skills[number - 1];
    }

    lae::adv::effect::ScreenEffectLayer layer;
    std::vector<std::string> events;
    std::int32_t flags = 0;
    std::int32_t preloads = 0;
    std::int32_t mapWidth = 0;
    std::int32_t mapHeight = 0;
    std::int32_t emptied = 0;
    std::vector<Spawn> spawns;
    std::int32_t shiftedX = 0;
    std::int32_t shiftedY = 0;
    std::int32_t shifts = 0;
    std::int32_t quietUpdates = 0;
    std::function<void()> onQuietUpdate;
    std::int32_t playerX = 0;
    std::int32_t playerY = 0;
    bool facingRight = true;
    std::int32_t scrollsMade = 0;
    std::int32_t scrollsDeleted = 0;
    std::vector<Placed> placed;
    bool skills[8] = {};
};

} // namespace suiryo::action::stage::test
