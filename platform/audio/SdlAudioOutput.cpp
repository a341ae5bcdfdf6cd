/*
 * Plays a mixer through the default SDL audio device. open acquires the device, start publishes
 * the mixer and unpauses, and from then on SDL's audio thread pulls frames through callback. stop
 * withdraws the mixer again, and the destructor closes whatever is still open.
 */
#include "platform/audio/SdlAudioOutput.h"

#include <SDL.h>
#include <cstring>

namespace platform::audio {

SdlAudioOutput::~SdlAudioOutput() {
    close();
}

void SdlAudioOutput::callback(void* user, std::uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    Mixer* mixer = self->mixer_.load();
    if (mixer == nullptr) {
        std::memset(stream, 0, static_cast<std::size_t>(length));
        return;
    }
    // length counts bytes: 2048 bytes are 512 stereo frames.
    const auto frames = static_cast<std::size_t>(length) / (kOutputChannels * sizeof(std::int16_t));
    mixer->render(reinterpret_cast<std::int16_t*>(stream), frames);
}

bool SdlAudioOutput::open() {
    // A repeated open must not initialise the subsystem again, because close quits it once.
    if (device_ != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = 512;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 allows no format changes, so callback can rely on the requested layout.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool SdlAudioOutput::start(Mixer& mixer) {
    if (device_ == 0) {
        return false;
    }
    // Stored before unpausing, so the first callback already finds the mixer.
    mixer_.store(&mixer);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::stop() {
    if (device_ == 0) {
        return;
    }
    // The device lock waits for a callback in progress; the mixer is not
    // called afterwards.
    SDL_PauseAudioDevice(device_, 1);
    SDL_LockAudioDevice(device_);
    mixer_.store(nullptr);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::close() {
    if (device_ == 0) {
        return;
    }
    stop();
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace platform::audio
