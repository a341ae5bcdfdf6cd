#pragma once

#include "framework/awt/Color.h"
#include "platform/dialog/MessageBox.h"
#include "platform/graphics/Device.h"

#include <cstdint>
#include <memory>

namespace platform::gfx {
class DeviceFactory;
}

namespace llib::dxt {

class DirectGraphics;
class Scene;

// The window's drawing device with both sets of present parameters, the
// drawing context handed to the scenes, the scene of the last frame and the
// clear colour.
class Renderer final {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Creates the device through `direct3D` (null: no device can be made),
    // trying the original's three kinds in order. Error box captioned
    // "Renderer.initialize()" and false on failure.
    [[nodiscard]] bool initialize(platform::gfx::DeviceFactory* direct3D,
                                  platform::WindowHandle* window, bool fullScreen,
                                  std::int32_t width, std::int32_t height);
    // One frame: clear, begin, the scene's draw, end, present. Nothing
    // without a device or a scene; a failed clear skips the frame.
    void render(Scene* scene);
    // The screen-mode switch: the current scene is released, the device is
    // reset for the mode (falling back to window mode with two boxes), the
    // drawing context remade and the scene created again. False when the
    // requested mode could not be had. Exception "Scene作成中に問題が起こり
    // ました。" when the scene cannot be created again (Scene::createOrRaise).
    [[nodiscard]] bool reset(bool fullScreen);
    void release();

    void setClearColor(const awt::Color& color) { clearColor = color; }
    const awt::Color& getClearColor() const { return clearColor; }
    platform::gfx::Device* getDevice() const { return device.get(); }
    DirectGraphics* getGraphics() const { return graphics.get(); }
    Scene* getCurrentScene() const { return currentScene; }
    void setPresenter(platform::gfx::Presenter* presenter);

private:
    void makeGraphics();

    platform::gfx::DeviceFactory* direct3D = nullptr;
    platform::WindowHandle* windowHandle = nullptr;
    std::unique_ptr<platform::gfx::Device> device;
    platform::gfx::PresentParameters windowedParameters;
    platform::gfx::PresentParameters fullScreenParameters;
    bool liveFullScreen = false;
    std::unique_ptr<DirectGraphics> graphics;
    Scene* currentScene = nullptr;
    awt::Color clearColor{255, 255, 255, 255};
    platform::gfx::Presenter* presenter = nullptr;
};

} // namespace llib::dxt
