/*
 * Supplies the fixed parts of a scene: reading the screen size from the device's back buffer, and
 * a guarded call of create that turns a false answer or exhausted memory into one exception.
 */
#include "framework/scene/Scene.h"

#include "foundation/excp/Exception.h"
#include "foundation/util/LMessageBox.h"
#include "platform/graphics/Device.h"

#include <new>

namespace llib::dxt {

void Scene::SetSize(platform::gfx::Device* device) {
    const platform::gfx::Surface* backBuffer = device ? device->getBackBuffer() : nullptr;
    if (!backBuffer) {
        util::LMessageBox::alert(u"バックバッファの取得失敗(Scene::SetSize)");
        return;
    }
    screenWidth = backBuffer->width();
    screenHeight = backBuffer->height();
}

void Scene::createOrRaise(platform::WindowHandle* window, platform::gfx::Device* device) {
    bool made = false;
    try {
        made = create(window, device);
    } catch (const std::bad_alloc&) {
        release();
        util::LMessageBox::error(createLocation(), outOfMemoryText());
    }
    // Exhausted memory arrives here too, since made is still false after the handler.
    if (!made) {
        throw excp::Exception(u"Scene作成中に問題が起こりました。");
    }
}

} // namespace llib::dxt
