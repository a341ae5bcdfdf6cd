#pragma once

#include <cstdint>

namespace llib::dxt {
class DirectGraphics;
namespace material {
class Texture;
}
} // namespace llib::dxt

namespace llib::dxt::cmp {

// A moving, spinning, fading and shrinking quad with a lifetime counted in
// updates. Its emitter sets the fields, steps it and deletes it once update
// reports it finished.
struct Particle {
    explicit Particle(float scale = 1.0f) { initialize(scale); }
    ~Particle();
    Particle(const Particle&) = delete;
    Particle& operator=(const Particle&) = delete;

    void initialize(float scale);
    void setMotion(std::int32_t x, std::int32_t y, double velocityX, double velocityY,
                   double accelerationX, double accelerationY);
    // Uses a texture owned elsewhere and gives it the particle's alpha.
    void setTexture(material::Texture* texture);
    // Fades alpha by 10 and the scale by `decreScale` an update from 20
    // updates before the end. IllegalArgumentException for a lifetime under
    // 20 updates or a decrement outside 0..1 (which is kept all the same).
    void setFadeOut(float decreScale);
    // One step; true once the lifetime is over (on update exist_frame + 1).
    bool update();
    void draw(DirectGraphics* graphics);

    bool finished;
    bool ownsTexture;
    bool queued;
    std::int32_t startX, startY;
    double velocityX, velocityY;
    double accelerationX, accelerationY;
    std::int32_t angle;
    std::int32_t spin;
    std::int32_t x, y;
    double travelX, travelY;
    double driftX, driftY;
    double driftStepX, driftStepY;
    double driftGrowthX, driftGrowthY;
    std::int32_t alpha;
    std::int32_t decre_alpha;
    float scale;
    float decre_scale;
    std::int32_t alphaFadeStart;
    std::int32_t scaleFadeStart;
    std::int32_t exist_frame;
    std::int32_t count;
    std::int32_t blendMode;
    material::Texture* texture;
};

} // namespace llib::dxt::cmp
