/*
 * Declares the host through which a stage acts on its object manager and scene without including
 * either. It holds nothing but a reference to the stage, so every request works on whatever
 * manager and link the stage has at that moment. StageData::host builds one on first use when no
 * replacement is set, and keeps it for later calls.
 */
#pragma once

#include "game/action/stage/StageHost.h"

namespace suiryo::action {
struct SceneLink;
namespace manager {
class ObjectManager;
}
} // namespace suiryo::action

namespace suiryo::action::stage {

class StageData;

// The game's stage host: the stage's object manager and, through the scene
// link, the stage scene.
class ManagerStageHost final : public StageHost {
public:
    // Only binds the reference, so the stage's manager and link may still be null here.
    explicit ManagerStageHost(StageData& stage) : stage(stage) {}

    void setSceneFlags(std::int32_t flags) override;
    void startScreenEffect(lae::adv::effect::ShiftEffect* effect) override;
    const lae::adv::effect::ShiftEffect* currentScreenEffect() const override;
    void preloadEnemies() override;
    void setMapSize(std::int32_t width, std::int32_t height) override;
    void emptyObjectLists() override;
    void spawnEnemy(std::int32_t kind, std::int32_t centreX, std::int32_t centreY) override;
    void shiftWorld(std::int32_t dx, std::int32_t dy) override;
    void updateWithoutInput() override;
    void placePlayer(std::int32_t x, std::int32_t y) override;
    bool playerFacesRight() const override;
    item::SpecialItem* makeScroll(StageScroll kind, platform::gfx::Device* device) override;
    void deleteScroll(item::SpecialItem* scroll) override;
    bool isScrollTaken(const item::SpecialItem* scroll) const override;
    void markScrollTaken(item::SpecialItem* scroll) override;
    void placeScroll(item::SpecialItem* scroll, std::int32_t centreX,
                     std::int32_t centreY) override;
    bool skillFlag(std::int32_t number) const override;

private:
    // Not owned; the stage must outlive this host.
    StageData& stage;
};

} // namespace suiryo::action::stage
