#pragma once

#include "platform/dialog/MessageBox.h"

#include <cstdint>

namespace platform::gfx {
class Device;
}

namespace llib::dxt {

class DirectGraphics;
class SceneList;

namespace event {
class InputInterface;
}

// One screen of the program. A scene never switches scenes itself: it sets
// its exit code (0 stay, 1 quit, 2 next, 3 previous, 4 the scene whose id is
// in nextSceneId) and the frame loop acts on it after the frame.
//
// A switch calls the new scene's release before its init, and a device reset
// calls release and create without init, so release must be safe on a scene
// whose create never ran and safe to call twice in a row, and create must
// rebuild everything release freed.
class Scene {
public:
    explicit Scene(SceneList* owner) : owner(owner) {}
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    virtual void init() = 0;
    virtual void registerButtons(event::InputInterface* input) = 0;
    // False is fatal. `window` points to the window's handle field.
    [[nodiscard]] virtual bool create(platform::WindowHandle* window,
                                      platform::gfx::Device* device) = 0;
    virtual void update(event::InputInterface* input) = 0;
    virtual void draw(DirectGraphics* graphics) = 0;
    virtual void release() = 0;
    // The caption of the boxes the scene's creation shows: its own location
    // text, such as "LogoScene::create()".
    virtual const char16_t* createLocation() const { return u"Scene::create()"; }
    // What that box says when memory runs out while the scene is made.
    virtual const char16_t* outOfMemoryText() const {
        return u"メモリが足りないため、シーンを読み込めませんでした。";
    }

    // Create as the scene list's switch and a device reset call it. A scene
    // that cannot be made raises Exception "Scene作成中に問題が起こりました。":
    // when create answers false (its box has said why), and when memory runs
    // out on the way, which is a failed load like a missing file: what create
    // made goes first, so that the box has memory to show, then the scene's
    // box (createLocation, outOfMemoryText).
    void createOrRaise(platform::WindowHandle* window, platform::gfx::Device* device);
    // Takes the back buffer's size; an error box and the sizes unchanged
    // when there is none.
    void SetSize(platform::gfx::Device* device);
    void requestScene(std::int32_t id) {
        nextSceneId = id;
        exitCode = 4;
    }
    void restart() {
        release();
        init();
    }
    void restartClean() {
        exitCode = 0;
        nextSceneId = 0;
        release();
        init();
    }
    std::int32_t takeNextSceneId() {
        const std::int32_t id = nextSceneId;
        nextSceneId = 0;
        return id;
    }
    SceneList* getOwner() const { return owner; }
    std::int32_t getScreenWidth() const { return screenWidth; }
    std::int32_t getScreenHeight() const { return screenHeight; }

    std::int32_t exitCode = 0;
    std::int32_t nextSceneId = 0;

protected:
    // 0 until SetSize succeeds.
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    SceneList* owner;
};

} // namespace llib::dxt
