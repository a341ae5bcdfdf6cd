/*
 * Plays the absorbing effect: a glowing piece with small particles rising from it. Setting
 * effectCounter to 0 starts a run, in which update emits three particles and then turns the
 * counter back to -1. Particles already in the air are stepped whatever the counter says, so they
 * finish after the run. The particles are owned here but all show the one pieceTexture, which has
 * to be loaded before a run starts.
 */
#include "game/action/item/EvilSpiritReceiver.h"

#include "framework/component/Particle.h"
#include "framework/graphics/DirectGraphics.h"
#include "framework/graphics/Texture.h"

namespace suiryo::action::item {

using llib::dxt::DirectGraphics;
using llib::dxt::cmp::Particle;

namespace {

constexpr std::int32_t kEffectEnd = 70;
constexpr double kParticleRise = -1.7;
constexpr float kParticleFade = 0.05f;

} // namespace

EvilSpiritReceiver::EvilSpiritReceiver() : obj::ActionObject(obj::KIND_SPIRIT_RECEIVER) {}

EvilSpiritReceiver::~EvilSpiritReceiver() {
    delete pieceTexture;
    for (Particle* particle : particles) {
        delete particle;
    }
}

bool EvilSpiritReceiver::update() {
    // Three pieces rise while absorbing: at 0 from the centre, at 20 a little
    // ahead of it and at 40 a little behind.
    std::int32_t offset = 0;
    bool emit = true;
    switch (effectCounter) {
    case 0:
        offset = 0;
        break;
    case 20:
        // The side follows the player's facing at that update: facing right, the second piece
        // starts 3 pixels to the right and the third 3 pixels to the left.
        offset = facingRight ? 3 : -3;
        break;
    case 40:
        offset = facingRight ? -3 : 3;
        break;
    default:
        emit = false;
        break;
    }
    if (emit) {
        auto* particle = new Particle(1.0f);
        particle->queued = true;
        particle->setTexture(pieceTexture);
        particle->alpha = 255;
        particle->setMotion(screenX + offset, screenY, 0.0, kParticleRise, 0.0, 0.0);
        particle->setFadeOut(kParticleFade);
        particles.push_back(particle);
    }
    // The update that finds 70 switches the effect off, and the test below keeps -1 from counting
    // up to 0, which would start a new run by itself.
    if (effectCounter == kEffectEnd) {
        effectCounter = -1;
    }
    if (effectCounter >= 0) {
        ++effectCounter;
    }
    // The index stays put after an erase, because the next particle has moved into the freed slot.
    for (std::size_t i = 0; i < particles.size();) {
        if (particles[i]->update()) {
            delete particles[i];
            particles.erase(particles.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return false;
}

bool EvilSpiritReceiver::draw(DirectGraphics& graphics) {
    // Flags of 0 hide the particles too, though update goes on stepping them.
    if (flags == 0) {
        return false;
    }
    if (pieceTexture != nullptr) {
        pieceTexture->setAlpha(255);
        graphics.queueQuad(pieceTexture, 0, screenX, screenY, 1.0f, 1.0f,
                           DirectGraphics::BLEND_ADD);
    }
    for (Particle* particle : particles) {
        particle->draw(&graphics);
    }
    return true;
}

} // namespace suiryo::action::item
