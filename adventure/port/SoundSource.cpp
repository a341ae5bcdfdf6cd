/*
 * Passes sound requests on to the sound manager, and answers null for music and effects alike
 * while no manager is set.
 */
#include "adventure/port/SoundSource.h"

#include "sound/SoundManager.h"

namespace lae::adv::port {

llib::sound::ISound* ManagerSoundSource::getBGM(const llib::LString& path) {
    return manager == nullptr ? nullptr : manager->getBGM(path);
}

llib::sound::ISound* ManagerSoundSource::getSE(const llib::LString& path) {
    return manager == nullptr ? nullptr : manager->getSE(path);
}

} // namespace lae::adv::port
