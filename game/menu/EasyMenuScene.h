#pragma once

#include "framework/scene/Scene.h"

#include <cstdint>
#include <memory>

namespace llib::dxt {
namespace cmp {
class SelectGroup;
}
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
namespace action::data {
class PlayerData;
}
} // namespace suiryo

namespace suiryo::menu {

// The title menu: the title picture fades in from black, then start (the
// prologue), configuration (the next scene) or end.
class EasyMenuScene final : public llib::dxt::Scene {
public:
    EasyMenuScene(llib::dxt::SceneList* owner, Setting* setting,
                  action::data::PlayerData* playerData);
    ~EasyMenuScene() override;

    void init() override;
    void registerButtons(llib::dxt::event::InputInterface* input) override;
    // An error box captioned "EasyMenuScene::create()" and false when a
    // picture is missing.
    [[nodiscard]] bool create(platform::WindowHandle* window,
                              platform::gfx::Device* device) override;
    void update(llib::dxt::event::InputInterface* input) override;
    void draw(llib::dxt::DirectGraphics* graphics) override;
    void release() override;
    const char16_t* createLocation() const override { return u"EasyMenuScene::create()"; }

    // The active menu's logic for one frame's raw button mask.
    void onDecide(std::int32_t mask);

    static constexpr std::int32_t kFadingIn = 2;
    static constexpr std::int32_t kActive = 8;

    std::int32_t fade = 0;
    std::int32_t state = kFadingIn;
    std::int32_t decideMask = 16;
    std::unique_ptr<llib::dxt::material::ImageSurface> title;
    std::unique_ptr<llib::dxt::material::Texture> overlay;
    std::unique_ptr<llib::dxt::cmp::SelectGroup> menu;
    llib::sound::ISound* startSound = nullptr;
    Setting* setting;
    action::data::PlayerData* playerData;

private:
    void build(platform::gfx::Device* device);
};

} // namespace suiryo::menu
