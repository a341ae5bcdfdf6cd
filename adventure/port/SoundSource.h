#pragma once

#include "foundation/string/LString.h"

namespace llib::sound {
class ISound;
class SoundManager;
} // namespace llib::sound

namespace lae::adv::port {

// Where the story engine's sounds come from: the program's SoundManager,
// or a recording fake in tests.
class SoundSource {
public:
    virtual ~SoundSource() = default;
    // Null for a refused extension (the manager shows its own box); the
    // manager's exceptions otherwise (a missing MIDI file).
    virtual llib::sound::ISound* getBGM(const llib::LString& path) = 0;
    virtual llib::sound::ISound* getSE(const llib::LString& path) = 0;
};

class ManagerSoundSource final : public SoundSource {
public:
    explicit ManagerSoundSource(llib::sound::SoundManager* manager) : manager(manager) {}
    llib::sound::ISound* getBGM(const llib::LString& path) override;
    llib::sound::ISound* getSE(const llib::LString& path) override;

    llib::sound::SoundManager* manager;
};

} // namespace lae::adv::port
