#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace platform::gfx {
class Device;
}

namespace llib::dxt {
class DirectGraphics;
namespace material {
class Texture;
}
} // namespace llib::dxt

namespace suiryo::action::hud {

// A full-screen picture behind the map while a skill shows (1: the sepia
// map). It is loaded with the stage, but nothing selects it yet.
class SkillBackground {
public:
    SkillBackground();
    virtual ~SkillBackground();
    SkillBackground(const SkillBackground&) = delete;
    SkillBackground& operator=(const SkillBackground&) = delete;

    // "image/map_sepia.lsf" as picture 1. The readers' exceptions pass on.
    void create(platform::gfx::Device* device);
    // Makes picture `index` current; an unknown index or 0 shows nothing.
    void select(std::int32_t index);
    bool hasPicture() const { return current != nullptr; }
    // At (0, 0), not centred (and left so).
    virtual void queueDraw(llib::dxt::DirectGraphics* graphics);
    virtual void draw(llib::dxt::DirectGraphics* graphics);

    llib::dxt::material::Texture* current = nullptr;
    std::map<std::int32_t, std::unique_ptr<llib::dxt::material::Texture>> pictures;
};

} // namespace suiryo::action::hud
