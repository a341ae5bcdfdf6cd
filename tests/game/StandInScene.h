#pragma once

#include "framework/scene/Scene.h"

#include <cstdint>

namespace gametest {

// A scene that stands in for one the test does not play: it draws nothing
// and, when `go` is set, asks for that scene id once.
class StandInScene final : public llib::dxt::Scene {
public:
    using Scene::Scene;
    void init() override {}
    void registerButtons(llib::dxt::event::InputInterface*) override {}
    bool create(platform::WindowHandle*, platform::gfx::Device*) override { return true; }
    void update(llib::dxt::event::InputInterface*) override {
        if (go != 0) {
            requestScene(go);
            go = 0;
        }
    }
    void draw(llib::dxt::DirectGraphics*) override {}
    void release() override {}

    std::int32_t go = 0;
};

} // namespace gametest
