#pragma once

#include "framework/scene/Scene.h"

#include <map>
#include <memory>
#include <vector>

namespace llib::sound {
class SoundManager;
}

namespace llib::dxt {

class DXFrame;

// The scenes of the program in registration order, numbered by id, and the
// switch between them. Owns the scenes.
class SceneList final {
public:
    SceneList() = default;
    // Deletes every scene, first registered first (release is not called).
    ~SceneList();
    SceneList(const SceneList&) = delete;
    SceneList& operator=(const SceneList&) = delete;

    // An id already present keeps its earlier index; the scene is still
    // appended to the order.
    void add(std::int32_t id, Scene* scene);
    // Switches to the scene at an index: release the current one, empty the
    // sound caches (unless the keep-sounds mark spares this one switch), then
    // release, init, registerButtons and create the new one. EmptyException
    // without scenes; Exception "Scene作成中に問題が起こりました。" (or the
    // message raised inside create) when the scene cannot be created, memory
    // running out included (Scene::createOrRaise).
    void setScene(std::int32_t index);
    Scene* first();
    Scene* next();
    Scene* previous();
    // ArrayIndexOutOfBoundsException (-1) for an id not registered.
    Scene* setSceneById(std::int32_t id);

    Scene* getCurrent() const { return current; }
    std::int32_t getIndex() const { return index; }
    std::size_t size() const { return scenes.size(); }
    Scene* at(std::size_t i) const { return scenes[i].get(); }

    // Set by the owner before the first switch.
    bool clearSounds = true;
    DXFrame* frame = nullptr;
    platform::WindowHandle* windowHandle = nullptr;
    platform::gfx::Device* device = nullptr;
    sound::SoundManager* soundManager = nullptr;
    event::InputInterface* input = nullptr;

private:
    Scene* switchTo(std::int32_t newIndex);

    std::int32_t index = 0;
    Scene* current = nullptr;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::map<std::int32_t, std::int32_t> ids;
};

} // namespace llib::dxt
