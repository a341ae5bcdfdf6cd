#include "framework/scene/Scene.h"

#include "foundation/util/LMessageBox.h"
#include "platform/graphics/Device.h"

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

} // namespace llib::dxt
