/*
 * Creates select components and fills them from picture files, using the factory's device for each
 * load.
 */
#include "framework/component/ComponentFactory.h"

#include "framework/component/SelectComponent.h"

#include <memory>

namespace llib::dxt::cmp {

SelectComponent* ComponentFactory::createSelect(const LString& normalPath,
                                                const LString& selectedPath) {
    // The unique_ptr owns the component while the loads may throw; release() hands it to the
    // caller only after they succeed.
    auto component = std::make_unique<SelectComponent>();
    component->loadImage(device, normalPath);
    component->loadSelectedImage(device, selectedPath);
    return component.release();
}

SelectComponent* ComponentFactory::createSplitSelect(const LString& path) {
    auto component = std::make_unique<SelectComponent>();
    component->readSplitImage(device, path, true);
    return component.release();
}

} // namespace llib::dxt::cmp
