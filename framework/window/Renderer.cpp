/*
 * Owns the graphics device and the drawing context built on it, and draws one scene per call.
 * initialize makes the device and its first context; render then clears, draws and presents, and
 * remembers the scene so that reset can free and rebuild it around a mode change. liveFullScreen
 * records the mode last asked of the device, which render asks for again after a failed present.
 * The context is built from a raw device pointer, so release drops it before the device.
 */
#include "framework/window/Renderer.h"

#include "foundation/util/LMessageBox.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/scene/Scene.h"
#include "platform/graphics/DeviceFactory.h"

namespace llib::dxt {

namespace {

const char16_t* resetErrorName(std::uint32_t code) {
    switch (code) {
    case platform::gfx::kErrNotAvailable:
        return u"D3DERR_OUTOFVIDEOMEMORY";
    case platform::gfx::kErrInvalidCall:
        return u"D3DERR_INVALIDCALL";
    case platform::gfx::kErrOutOfMemory:
        return u"E_OUTOFMEMORY";
    default:
        return u"未知のエラーｗ";
    }
}

} // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    release();
}

bool Renderer::initialize(platform::gfx::DeviceFactory* factory, platform::WindowHandle* window,
                          bool fullScreen, std::int32_t width, std::int32_t height) {
    direct3D = factory;
    windowHandle = window;
    if (!direct3D) {
        util::LMessageBox::error(u"Renderer.initialize()",
                                 u"Direct3Dオブジェクトを生成できませんでした…");
        return false;
    }
    windowedParameters = {true, width, height};
    fullScreenParameters = {false, width, height};
    using platform::gfx::DeviceKind;
    // Tried in this order until one kind yields a device; the later kinds are fallbacks.
    for (DeviceKind kind : {DeviceKind::HardwareVertexProcessing,
                            DeviceKind::SoftwareVertexProcessing, DeviceKind::Reference}) {
        device = direct3D->create(kind);
        if (device) {
            break;
        }
    }
    if (!device) {
        util::LMessageBox::error(u"Renderer.initialize()",
                                 u"Direct3Dデバイスを生成できませんでした…");
        return false;
    }
    device->setPresenter(presenter);
    liveFullScreen = fullScreen;
    (void)device->reset(fullScreen ? fullScreenParameters : windowedParameters);
    makeGraphics();
    return true;
}

void Renderer::makeGraphics() {
    // Dropped first, because the assignment alone would build the new context while the old one
    // still exists.
    graphics.reset();
    graphics = std::make_unique<DirectGraphics>(device.get());
}

void Renderer::setPresenter(platform::gfx::Presenter* p) {
    presenter = p;
    // A presenter set before initialize is kept and handed over there; a later one reaches the
    // existing device at once.
    if (device) {
        device->setPresenter(p);
    }
}

void Renderer::render(Scene* scene) {
    if (!device || !scene) {
        return;
    }
    currentScene = scene;
    if (!device->clear(clearColor.toARGB())) {
        return;
    }
    // endScene is called only after a beginScene that succeeded; present follows either way.
    if (device->beginScene()) {
        scene->draw(graphics.get());
        device->endScene();
    }
    if (!device->present()) {
        // Reset for the mode the window is really in (the original always
        // reset for window mode, which left a full-screen window with a
        // windowed device). Retried quietly on every failing frame; our
        // device keeps all resources across a reset.
        (void)device->reset(liveFullScreen ? fullScreenParameters : windowedParameters);
    }
}

bool Renderer::reset(bool fullScreen) {
    if (currentScene) {
        // The scene frees what it made before the device is reset, and createOrRaise below makes
        // it again.
        currentScene->release();
    }
    graphics.reset();
    bool result = true;
    if (!device) {
        return false;
    }
    const std::uint32_t code =
        device->reset(fullScreen ? fullScreenParameters : windowedParameters);
    liveFullScreen = fullScreen;
    if (code != platform::gfx::kResetOk) {
        LString text(u"デバイスのリセットに失敗しました。：");
        text.append(resetErrorName(code));
        util::LMessageBox::error(u"Renderer::reset", text);
        util::LMessageBox::error(u"モード調整", u"Windowモードで再開します。");
        (void)device->reset(windowedParameters);
        liveFullScreen = false;
        // DXFrame takes false as the sign to put the window in window mode as well.
        result = false;
    }
    // The context comes back before the scene's create, so that a create
    // that throws leaves nothing dangling.
    makeGraphics();
    if (currentScene) {
        currentScene->createOrRaise(windowHandle, device.get());
    }
    return result;
}

void Renderer::release() {
    graphics.reset();
    device.reset();
    direct3D = nullptr;
}

} // namespace llib::dxt
