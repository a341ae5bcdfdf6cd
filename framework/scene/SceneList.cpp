/*
 * Keeps the scenes in a vector and moves between them by index, with a map from id to index.
 * first, next, previous and setSceneById work out an index and hand it to switchTo, which records
 * it and calls setScene for the actual change. When a new scene's creation fails, the exception
 * leaves index and current already on that scene.
 */
#include "framework/scene/SceneList.h"

#include "foundation/excp/Exception.h"
#include "platform/memory/FreeMemory.h"
#include "sound/SoundManager.h"

namespace llib::dxt {

SceneList::~SceneList() {
    current = nullptr;
    for (auto& scene : scenes) {
        scene.reset();
    }
}

void SceneList::add(std::int32_t id, Scene* scene) {
    scenes.emplace_back(scene);
    ids.emplace(id, static_cast<std::int32_t>(scenes.size() - 1));
}

void SceneList::setScene(std::int32_t newIndex) {
    if (scenes.empty()) {
        throw excp::EmptyException();
    }
    if (current) {
        current->release();
    }
    if (clearSounds) {
        if (soundManager) {
            soundManager->releaseAll();
        }
    } else {
        clearSounds = true;
    }
    current = scenes[static_cast<std::size_t>(newIndex)].get();
    current->exitCode = 0;
    current->nextSceneId = 0;
    current->release();
    current->init();
    if (input) {
        current->registerButtons(input);
    }
    try {
        current->createOrRaise(windowHandle, device);
        // What the loads freed on the way is not kept for the scene's life.
        platform::releaseFreeMemory();
    } catch (const excp::Exception& e) {
        // A plain Exception carries the message on, whatever derived type was raised inside.
        throw excp::Exception(e.getMessage());
    }
}

Scene* SceneList::switchTo(std::int32_t newIndex) {
    index = newIndex;
    try {
        setScene(index);
    } catch (const excp::Exception& e) {
        throw excp::Exception(e.getMessage());
    }
    return current;
}

Scene* SceneList::first() {
    return switchTo(0);
}

Scene* SceneList::next() {
    std::int32_t i = index + 1;
    if (i >= static_cast<std::int32_t>(scenes.size())) {
        // Past the last scene the order starts over: with 3 scenes, index 2 leads to 0.
        i = 0;
    }
    return switchTo(i);
}

Scene* SceneList::previous() {
    // Unlike next, this does not wrap: at index 0 it sets scene 0 up again.
    return switchTo(index - 1 < 0 ? 0 : index - 1);
}

Scene* SceneList::setSceneById(std::int32_t id) {
    const auto it = ids.find(id);
    if (it == ids.end()) {
        // From -1, a later next leads to index 0.
        index = -1;
        throw excp::ArrayIndexOutOfBoundsException(-1);
    }
    return switchTo(it->second);
}

} // namespace llib::dxt
