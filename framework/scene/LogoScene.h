#pragma once

#include "foundation/string/LString.h"
#include "framework/scene/Scene.h"

#include <memory>

namespace llib::dxt::material {
struct ImageSurface;
class Texture;
} // namespace llib::dxt::material

namespace llib::dxt::scene {

// The first scene: the whole-screen logo fades in from black, holds, fades
// out to black and then asks for the next scene. It reads no input.
class LogoScene final : public Scene {
public:
    explicit LogoScene(SceneList* owner);
    ~LogoScene() override;

    void init() override;
    void registerButtons(event::InputInterface*) override {}
    // A missing logo: error box captioned "LogoScene::create()", false.
    bool create(platform::WindowHandle* window, platform::gfx::Device* device) override;
    void update(event::InputInterface* input) override;
    void draw(DirectGraphics* graphics) override;
    // Frees the logo and the overlay; safe to call any number of times.
    void release() override;
    const char16_t* createLocation() const override { return u"LogoScene::create()"; }

    std::int32_t getPhase() const { return phase; }
    std::int32_t getCounter() const { return counter; }

private:
    std::int32_t phase = 0;
    std::int32_t counter = 0;
    std::int32_t step = 5;
    LString path{u"image/logo.lsf"};
    std::unique_ptr<material::ImageSurface> logo;
    std::unique_ptr<material::Texture> overlay;
};

} // namespace llib::dxt::scene
