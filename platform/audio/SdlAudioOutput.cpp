#include "platform/audio/SdlAudioOutput.h"

#include <SDL.h>

namespace platform::audio {

SdlAudioOutput::~SdlAudioOutput() {
    stop();
}

void SdlAudioOutput::callback(void* user, std::uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    const auto frames = static_cast<std::size_t>(length) / (kOutputChannels * sizeof(std::int16_t));
    self->mixer_->render(reinterpret_cast<std::int16_t*>(stream), frames);
}

bool SdlAudioOutput::start(Mixer& mixer) {
    if (device_ != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    mixer_ = &mixer;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(kOutputRate);
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = 512;
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixer_ = nullptr;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::stop() {
    if (device_ == 0) {
        return;
    }
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace platform::audio
