/*
 * Writes each lifecycle call, prefixed with the scene's name, to a log owned by the test, so the
 * order of calls can be compared across several scenes. Fields set beforehand make create return
 * false or throw, or make the next update set an exit code.
 */
#pragma once

#include "foundation/excp/Exception.h"
#include "framework/scene/Scene.h"

#include <string>
#include <vector>

namespace testscene {

// A scene that logs every protocol call as "name:op".
class RecordingScene final : public llib::dxt::Scene {
public:
    RecordingScene(llib::dxt::SceneList* owner, std::string name, std::vector<std::string>& log)
        : Scene(owner), name(std::move(name)), log(log) {}
    // The log is held by reference and written even here, so it must outlive the scene.
    ~RecordingScene() override { log.push_back(name + ":destroy"); }

    void init() override { log.push_back(name + ":init"); }
    void registerButtons(llib::dxt::event::InputInterface*) override {
        log.push_back(name + ":buttons");
    }
    bool create(platform::WindowHandle*, platform::gfx::Device* device) override {
        log.push_back(name + ":create");
        SetSize(device);
        if (throwOnCreate) {
            throw llib::excp::IOException(u"壊れた");
        }
        return createResult;
    }
    void update(llib::dxt::event::InputInterface*) override {
        log.push_back(name + ":update");
        // Works once: the code moves to exitCode and the field returns to -1, which means nothing
        // pending.
        if (nextExitCode >= 0) {
            exitCode = nextExitCode;
            nextExitCode = -1;
        }
    }
    void draw(llib::dxt::DirectGraphics*) override { log.push_back(name + ":draw"); }
    void release() override { log.push_back(name + ":release"); }

    std::string name;
    std::vector<std::string>& log;
    bool createResult = true;
    bool throwOnCreate = false;
    int nextExitCode = -1;
};

} // namespace testscene
