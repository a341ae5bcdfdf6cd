/*
 * Decides at each load whether a sound stays silent for want of a device.
 */
#include "sound/ISound.h"

#include "sound/LDirectAudio.h"

namespace llib::sound {

bool AbstractSound::readsSilently(const LDirectAudio* device) {
    silent = device != nullptr && !device->isPresent();
    return silent;
}

} // namespace llib::sound
