#pragma once

namespace suiryo::action {

class ActionScene;

// The record through which the object manager and the stage reach the stage
// scene that owns them (its flags, its effect layer, its skill banner). The
// scene owns the link; the others keep plain pointers to it.
struct SceneLink {
    explicit SceneLink(ActionScene* scene) : scene(scene) {}

    ActionScene* scene;
};

} // namespace suiryo::action
