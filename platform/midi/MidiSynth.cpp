#include "platform/midi/MidiSynth.h"

#include "platform/audio/AudioDevice.h"
#include "platform/midi/MidiSegment.h"

#include <algorithm>
#include <cmath>
#include <fluidsynth.h>

namespace platform::midi {

namespace {

// FluidSynth's own default output gain; the master volume scales it.
constexpr double kBaseGain = 0.2;
constexpr std::size_t kChunkFrames = 512;

void quietLog(int, const char*, void*) {}

// Float output to the 16-bit scale; the mixer clips the sum.
std::int32_t toSample(float value) {
    return static_cast<std::int32_t>(std::lrint(std::clamp(value, -4.0f, 4.0f) * 32767.0f));
}

} // namespace

struct MidiSynth::Fluid {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;

    ~Fluid() {
        if (player != nullptr) {
            delete_fluid_player(player);
        }
        if (synth != nullptr) {
            delete_fluid_synth(synth);
        }
        if (settings != nullptr) {
            delete_fluid_settings(settings);
        }
    }
};

std::unique_ptr<MidiSynth> MidiSynth::create(audio::AudioDevice& device) {
    if (device.faults().midiPerformance) {
        return nullptr;
    }
    // Informational and debug chatter would only clutter the program's output.
    fluid_set_log_function(FLUID_INFO, quietLog, nullptr);
    fluid_set_log_function(FLUID_DBG, quietLog, nullptr);
    auto fluid = std::make_unique<Fluid>();
    fluid->settings = new_fluid_settings();
    if (fluid->settings == nullptr) {
        return nullptr;
    }
    fluid_settings_setnum(fluid->settings, "synth.sample-rate", audio::kOutputRate);
    fluid_settings_setint(fluid->settings, "synth.reverb.active", 0);
    fluid_settings_setint(fluid->settings, "synth.chorus.active", 0);
    fluid_settings_setint(fluid->settings, "synth.cpu-cores", 1);
    fluid_settings_setstr(fluid->settings, "player.timing-source", "sample");
    fluid_settings_setnum(fluid->settings, "synth.gain", kBaseGain);
    fluid->synth = new_fluid_synth(fluid->settings);
    if (fluid->synth == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<MidiSynth>(new MidiSynth(device, std::move(fluid)));
}

MidiSynth::MidiSynth(audio::AudioDevice& device, std::unique_ptr<Fluid> fluid)
    : device_(device), fluid_(std::move(fluid)) {}

MidiSynth::~MidiSynth() {
    if (attached_) {
        device_.mixer().removeSource(this);
    }
    std::lock_guard lock(mutex_);
    dropPlayer();
}

bool MidiSynth::initAudio() {
    if (device_.faults().midiInit) {
        return false;
    }
    if (!attached_) {
        device_.mixer().addSource(this);
        attached_ = true;
    }
    return true;
}

bool MidiSynth::download(const MidiSegment&) {
    std::lock_guard lock(mutex_);
    if (!soundFontTried_) {
        soundFontTried_ = true;
        soundFont_ = fluid_synth_sfload(fluid_->synth, soundFontPath_.c_str(), 1);
    }
    return soundFont_ != FLUID_FAILED;
}

void MidiSynth::unload(const MidiSegment&) {}

void MidiSynth::dropPlayer() {
    if (fluid_->player != nullptr) {
        fluid_player_stop(fluid_->player);
        delete_fluid_player(fluid_->player);
        fluid_->player = nullptr;
    }
    fluid_synth_all_sounds_off(fluid_->synth, -1);
    current_ = 0;
}

bool MidiSynth::play(const MidiSegment& segment, int startTick, bool repeatForever) {
    std::lock_guard lock(mutex_);
    dropPlayer();
    fluid_player_t* player = new_fluid_player(fluid_->synth);
    if (player == nullptr) {
        return false;
    }
    fluid_->player = player;
    if (fluid_player_add_mem(player, segment.bytes().data(), segment.bytes().size()) != FLUID_OK) {
        dropPlayer();
        return false;
    }
    fluid_player_set_loop(player, repeatForever ? -1 : 1);
    if (startTick > 0) {
        fluid_player_seek(player, startTick);
    }
    if (fluid_player_play(player) != FLUID_OK) {
        dropPlayer();
        return false;
    }
    current_ = segment.id();
    repeat_ = repeatForever;
    return true;
}

void MidiSynth::stopAll() {
    std::lock_guard lock(mutex_);
    dropPlayer();
}

bool MidiSynth::isPlaying(const MidiSegment& segment) const {
    std::lock_guard lock(mutex_);
    if (fluid_->player == nullptr || current_ != segment.id() ||
        fluid_player_get_status(fluid_->player) != FLUID_PLAYER_PLAYING) {
        return false;
    }
    // The player keeps its status for a grace period after the last event;
    // a single pass has ended once its last tick is reached. Until the first
    // rendered block has loaded the file, the length is not known (0).
    const int total = fluid_player_get_total_ticks(fluid_->player);
    return repeat_ || total <= 0 || fluid_player_get_current_tick(fluid_->player) < total;
}

int MidiSynth::currentTick() const {
    std::lock_guard lock(mutex_);
    return fluid_->player != nullptr ? fluid_player_get_current_tick(fluid_->player) : 0;
}

void MidiSynth::setMasterVolume(std::int32_t attenuation) {
    std::lock_guard lock(mutex_);
    masterVolume_ = attenuation;
    const double gain =
        attenuation <= audio::kVolumeMin ? 0.0 : kBaseGain * std::pow(10.0, attenuation / 2000.0);
    fluid_synth_set_gain(fluid_->synth, static_cast<float>(gain));
}

std::int32_t MidiSynth::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void MidiSynth::setSoundFontPath(std::string path) {
    std::lock_guard lock(mutex_);
    soundFontPath_ = std::move(path);
}

void MidiSynth::mixInto(std::int32_t* accum, std::size_t frames) {
    std::lock_guard lock(mutex_);
    if (soundFont_ == FLUID_FAILED) {
        return; // nothing can sound without instruments
    }
    float left[kChunkFrames];
    float right[kChunkFrames];
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min(kChunkFrames, frames - done);
        fluid_synth_write_float(fluid_->synth, static_cast<int>(n), left, 0, 1, right, 0, 1);
        for (std::size_t i = 0; i < n; ++i) {
            accum[2 * (done + i)] += toSample(left[i]);
            accum[2 * (done + i) + 1] += toSample(right[i]);
        }
        done += n;
    }
}

} // namespace platform::midi
