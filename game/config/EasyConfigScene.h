#pragma once

#include "framework/scene/Scene.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace llib::dxt {
namespace cmp {
class SelectComponent;
class SelectGroup;
} // namespace cmp
namespace material {
class Texture;
struct ImageSurface;
} // namespace material
} // namespace llib::dxt

namespace llib::sound {
class ISound;
}

namespace suiryo {
class Setting;
}

namespace suiryo::config {

// The configuration screen: window or full screen, music and effect volume
// in steps of 5, and the six action buttons assigned one after another.
// Every change goes into the Setting and takes effect at once.
class EasyConfigScene final : public llib::dxt::Scene {
public:
    // Bits of `mode`.
    static constexpr std::int32_t kFadingIn = 2;
    static constexpr std::int32_t kLeaving = 4;
    static constexpr std::int32_t kMenu = 0x100;
    static constexpr std::int32_t kAssigning = 0x200;
    static constexpr std::int32_t kAssigned = 0x400;

    // The six assignable actions, in assignment order.
    enum Action : std::int32_t { kAttack, kJump, kSkill, kSoak, kLiberate, kPause, kActionCount };

    EasyConfigScene(llib::dxt::SceneList* owner, Setting* setting);
    ~EasyConfigScene() override;

    void init() override;
    void registerButtons(llib::dxt::event::InputInterface* input) override;
    // An error box captioned "EasyConfigScene::create()" and false when a
    // picture is missing.
    [[nodiscard]] bool create(platform::WindowHandle* window,
                              platform::gfx::Device* device) override;
    void update(llib::dxt::event::InputInterface* input) override;
    void draw(llib::dxt::DirectGraphics* graphics) override;
    void release() override;
    const char16_t* createLocation() const override { return u"EasyConfigScene::create()"; }

    // Key parts get alpha a, the menu's components b.
    void setAlpha(std::int32_t a, std::int32_t b);
    // One frame of the menu; true when the scene is being left.
    bool stepMenu(llib::dxt::event::InputInterface* input, std::int32_t mask);
    // One frame of the assignment; true once the last action has its button.
    bool assignKey(std::int32_t mask);
    // Moves any other action off the mask just given to `action`.
    void resolveDuplicate(Action action, std::int32_t mask);

    // The mask an action shows and is assigned against: the one being
    // assigned while an assignment runs, else the Setting's.
    std::int32_t actionMask(Action action) const;

    bool waitRelease = false;
    std::int32_t counter = 0;
    std::int32_t mode = kMenu | kFadingIn;
    std::int32_t decideMask = 16;
    std::unique_ptr<llib::dxt::material::ImageSurface> background;
    std::unique_ptr<llib::dxt::material::Texture> fadeTexture;
    std::unique_ptr<llib::dxt::material::Texture> keyPanel;
    std::array<std::unique_ptr<llib::dxt::cmp::SelectComponent>, kActionCount> labels;
    std::map<std::int32_t, std::unique_ptr<llib::dxt::material::Texture>> volumeTextures;
    std::map<std::int32_t, std::unique_ptr<llib::dxt::material::Texture>> buttonTextures;
    std::unique_ptr<llib::dxt::cmp::SelectGroup> menu;
    std::unique_ptr<llib::dxt::cmp::SelectGroup> screenChoice;
    llib::sound::ISound* startSound = nullptr;
    Setting* setting;

    // The buttons being assigned. They reach the Setting only when the
    // sixth is given, so a run that ends half-way keeps the old buttons.
    std::array<std::int32_t, kActionCount> pendingMasks{};
    bool assigning = false;

private:
    void build(platform::gfx::Device* device);
    void buildTexts(platform::gfx::Device* device);
    void stepScreenMode(std::int32_t mask);
    void stepVolume(llib::dxt::event::InputInterface* input, std::int32_t& volume, bool music);
    void startAssignment();
    void commitAssignment();
    void playStartSound();
    void drawKeyParts(llib::dxt::DirectGraphics* graphics);
    std::int32_t& settingMask(Action action) const;
};

} // namespace suiryo::config
