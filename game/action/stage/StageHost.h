#pragma once

#include "platform/graphics/Device.h"

#include <cstdint>

namespace lae::adv::effect {
class ShiftEffect;
}
namespace suiryo::action::item {
class SpecialItem;
}

namespace suiryo::action::stage {

// The stage's scroll items, by the class a stage makes.
enum class StageScroll : std::int32_t {
    Mitibiki = 1,
    Tenge = 2,
};

// Everything a stage and its transitions ask of the object manager and the
// stage scene. The game's implementation (ManagerStageHost) goes through the
// manager and the scene link; tests give their own.
class StageHost {
public:
    virtual ~StageHost() = default;

    // The stage scene: its state bits, and the effect layer, which takes
    // ownership of an effect it is given and starts it.
    virtual void setSceneFlags(std::int32_t flags) = 0;
    virtual void startScreenEffect(lae::adv::effect::ShiftEffect* effect) = 0;
    // The effect the layer holds now (null when none); never dereferenced
    // by the stage unless it is one the stage handed over.
    virtual const lae::adv::effect::ShiftEffect* currentScreenEffect() const = 0;

    // The object manager.
    virtual void preloadEnemies() = 0;
    // The current map's pixel size, for the view.
    virtual void setMapSize(std::int32_t width, std::int32_t height) = 0;
    // Deletes every object of the lists a map fills; empties the scrolls.
    virtual void emptyObjectLists() = 0;
    // Makes an enemy of the kind (1-7) waiting with its centre there.
    virtual void spawnEnemy(std::int32_t kind, std::int32_t centreX, std::int32_t centreY) = 0;
    // Moves every live object but the waiting enemies and the receiver.
    virtual void shiftWorld(std::int32_t dx, std::int32_t dy) = 0;
    // One manager update without input.
    virtual void updateWithoutInput() = 0;
    virtual void placePlayer(std::int32_t x, std::int32_t y) = 0;
    virtual bool playerFacesRight() const = 0;

    // Stage scrolls: made (with pictures read) for the stage, which owns
    // them and deletes them through deleteScroll.
    virtual item::SpecialItem* makeScroll(StageScroll kind, platform::gfx::Device* device) = 0;
    virtual void deleteScroll(item::SpecialItem* scroll) = 0;
    // Whether the scroll has been taken (its REMOVED flag).
    virtual bool isScrollTaken(const item::SpecialItem* scroll) const = 0;
    virtual void markScrollTaken(item::SpecialItem* scroll) = 0;
    // Hands the scroll to the manager's scrolls with its centre there.
    virtual void placeScroll(item::SpecialItem* scroll, std::int32_t centreX,
                             std::int32_t centreY) = 0;
    // PlayerData's skill flags, numbered from 1.
    virtual bool skillFlag(std::int32_t number) const = 0;
};

} // namespace suiryo::action::stage
