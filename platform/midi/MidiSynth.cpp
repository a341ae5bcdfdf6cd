#include "platform/midi/MidiSynth.h"

#include "platform/audio/AudioDevice.h"
#include "platform/fs/FileSystem.h"
#include "platform/midi/MidiSegment.h"
#include "platform/midi/SoundFontSubset.h"
#include "platform/midi/SynthLog.h"
#include "platform/text/TextCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <fluidsynth.h>
#include <map>
#include <thread>

namespace platform::midi {

namespace {

// Events are placed on a grid of this many frames; the synthesiser itself
// works in blocks of 64.
constexpr std::size_t kStepFrames = 64;

// Float output to the 16-bit scale; the mixer clips the sum.
std::int32_t toSample(float value) {
    return static_cast<std::int32_t>(std::lrint(std::clamp(value, -4.0f, 4.0f) * 32767.0f));
}

// FluidSynth loads a soundfont's samples in an OpenMP parallel region when
// it is built with OpenMP (Debian's is). The OpenMP runtime then keeps a
// team of one idle thread per processor for the rest of the run, and for a
// General MIDI soundfont the team is no faster than one thread (about 40 ms
// on one thread against 70 ms on fifteen). The load runs with a team of one
// instead, through the runtime that FluidSynth itself brought in, if any:
// the runtime is looked up rather than linked so that the build does not
// bring a second OpenMP runtime of its own. The samples loaded are the same.
class SingleThreadedLoad final {
public:
    SingleThreadedLoad() {
        set_ = reinterpret_cast<SetThreads>(::dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
        const auto get = reinterpret_cast<GetThreads>(::dlsym(RTLD_DEFAULT, "omp_get_max_threads"));
        if (set_ != nullptr && get != nullptr) {
            previous_ = get();
            set_(1);
        } else {
            set_ = nullptr;
        }
    }
    ~SingleThreadedLoad() {
        if (set_ != nullptr) {
            set_(previous_);
        }
    }
    SingleThreadedLoad(const SingleThreadedLoad&) = delete;
    SingleThreadedLoad& operator=(const SingleThreadedLoad&) = delete;

private:
    using SetThreads = void (*)(int);
    using GetThreads = int (*)();
    SetThreads set_ = nullptr;
    int previous_ = 1;
};

// FluidSynth reads soundfonts through these: a cut-down font by the name it
// is lent under while it loads, any other name as a file.
class FontFiles {
public:
    // Lends `subset` under a name of its own while it lives.
    class Lent {
    public:
        explicit Lent(const SoundFontSubset& subset) {
            std::lock_guard lock(mutex());
            name_ = "suiryo-cut-soundfont-" + std::to_string(++count());
            lent().emplace(name_, &subset);
        }
        ~Lent() {
            std::lock_guard lock(mutex());
            lent().erase(name_);
        }
        Lent(const Lent&) = delete;
        Lent& operator=(const Lent&) = delete;
        const std::string& name() const { return name_; }

    private:
        std::string name_;
    };

    static fluid_sfloader_t* loader(fluid_settings_t* settings) {
        fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
        if (loader != nullptr) {
            fluid_sfloader_set_callbacks(loader, open, read, seek, tell, close);
        }
        return loader;
    }

private:
    struct Reader {
        const SoundFontSubset* subset = nullptr;
        std::FILE* file = nullptr;
        std::int64_t at = 0;
        std::int64_t size = 0;
    };

    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::map<std::string, const SoundFontSubset*>& lent() {
        static std::map<std::string, const SoundFontSubset*> m;
        return m;
    }
    static std::uint64_t& count() {
        static std::uint64_t n = 0;
        return n;
    }

    static void* open(const char* name) {
        auto reader = std::make_unique<Reader>();
        {
            std::lock_guard lock(mutex());
            const auto it = lent().find(name);
            if (it != lent().end()) {
                reader->subset = it->second;
                reader->size = it->second->size();
                return reader.release();
            }
        }
        reader->file = std::fopen(name, "rb");
        if (reader->file == nullptr || ::fseeko(reader->file, 0, SEEK_END) != 0 ||
            (reader->size = ::ftello(reader->file)) < 0) {
            if (reader->file != nullptr) {
                std::fclose(reader->file);
            }
            return nullptr;
        }
        return reader.release();
    }
    static int read(void* buffer, fluid_long_long_t count, void* handle) {
        auto* r = static_cast<Reader*>(handle);
        if (count < 0 || count > r->size - r->at) {
            return FLUID_FAILED;
        }
        const bool done = r->subset != nullptr
                              ? r->subset->read(r->at, buffer, count)
                              : ::fseeko(r->file, static_cast<off_t>(r->at), SEEK_SET) == 0 &&
                                    std::fread(buffer, 1, static_cast<std::size_t>(count),
                                               r->file) == static_cast<std::size_t>(count);
        if (!done) {
            return FLUID_FAILED;
        }
        r->at += count;
        return FLUID_OK;
    }
    static int seek(void* handle, fluid_long_long_t offset, int origin) {
        auto* r = static_cast<Reader*>(handle);
        const std::int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? r->at : r->size;
        const std::int64_t to = base + offset;
        if (to < 0 || to > r->size) {
            return FLUID_FAILED;
        }
        r->at = to;
        return FLUID_OK;
    }
    static fluid_long_long_t tell(void* handle) { return static_cast<Reader*>(handle)->at; }
    static int close(void* handle) {
        auto* r = static_cast<Reader*>(handle);
        if (r->file != nullptr) {
            std::fclose(r->file);
        }
        delete r;
        return FLUID_OK;
    }
};

float gainFor(std::int32_t attenuation) {
    if (attenuation <= audio::kVolumeMin) {
        return 0.0f;
    }
    return static_cast<float>(MidiSynth::kBaseGain * std::pow(10.0, attenuation / 2000.0));
}

} // namespace

struct MidiSynth::Fluid {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;

    ~Fluid() {
        if (synth != nullptr) {
            delete_fluid_synth(synth);
        }
        if (settings != nullptr) {
            delete_fluid_settings(settings);
        }
    }
};

class MidiSynth::FluidSink final : public MidiSink {
public:
    explicit FluidSink(fluid_synth_t* synth) : synth_(synth) {}

    void send(const MidiEvent& e) override {
        const int channel = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth_, channel, e.data1);
            break;
        case 0x90:
            if (e.data2 == 0) {
                fluid_synth_noteoff(synth_, channel, e.data1);
            } else {
                fluid_synth_noteon(synth_, channel, e.data1, e.data2);
            }
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth_, channel, e.data1, e.data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth_, channel, e.data1, e.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth_, channel, e.data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth_, channel, e.data1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth_, channel, e.data1 | (e.data2 << 7));
            break;
        default:
            break;
        }
    }
    void notesOff() override { fluid_synth_all_notes_off(synth_, -1); }
    void soundsOff() override {
        fluid_synth_all_sounds_off(synth_, -1);
        for (int channel = 0; channel < 16; ++channel) {
            fluid_synth_cc(synth_, channel, 121, 0); // reset all controllers
            fluid_synth_pitch_bend(synth_, channel, 8192);
        }
        fluid_synth_program_reset(synth_);
    }

private:
    fluid_synth_t* synth_;
};

std::unique_ptr<MidiSynth> MidiSynth::create(audio::AudioDevice& device) {
    if (device.faults().midiPerformance) {
        return nullptr;
    }
    SynthLog::install();
    auto fluid = std::make_unique<Fluid>();
    fluid->settings = new_fluid_settings();
    if (fluid->settings == nullptr) {
        return nullptr;
    }
    fluid_settings_setnum(fluid->settings, "synth.sample-rate", audio::kOutputRate);
    fluid_settings_setint(fluid->settings, "synth.reverb.active", 0);
    fluid_settings_setint(fluid->settings, "synth.chorus.active", 0);
    fluid_settings_setint(fluid->settings, "synth.cpu-cores", 1);
    // Only one thread at a time ever calls the synthesiser (see the class).
    fluid_settings_setint(fluid->settings, "synth.threadsafe-api", 0);
    fluid_settings_setnum(fluid->settings, "synth.gain", kBaseGain);
    fluid->synth = new_fluid_synth(fluid->settings);
    if (fluid->synth == nullptr) {
        return nullptr;
    }
    // The synthesiser owns the loader from here on.
    if (fluid_sfloader_t* loader = FontFiles::loader(fluid->settings); loader != nullptr) {
        fluid_synth_add_sfloader(fluid->synth, loader);
    }
    // Linear interpolation costs about a third less than the default
    // fourth-order one; General MIDI music at 44100 Hz loses nothing
    // audible by it.
    fluid_synth_set_interp_method(fluid->synth, -1, FLUID_INTERP_LINEAR);
    return std::unique_ptr<MidiSynth>(new MidiSynth(device, std::move(fluid)));
}

MidiSynth::MidiSynth(audio::AudioDevice& device, std::unique_ptr<Fluid> fluid)
    : device_(device), fluid_(std::move(fluid)), sink_(std::make_unique<FluidSink>(fluid_->synth)) {
}

MidiSynth::~MidiSynth() {
    // Waits for a render in progress; afterwards nothing else uses the
    // synthesiser.
    if (attached_) {
        device_.mixer().removeSource(this);
    }
}

bool MidiSynth::initAudio() {
    if (device_.faults().midiInit) {
        return false;
    }
    std::lock_guard lock(controlMutex_);
    if (!attached_) {
        device_.mixer().addSource(this);
        attached_ = true;
    }
    return true;
}

bool MidiSynth::download(const MidiSegment& segment) {
    std::lock_guard lock(controlMutex_);
    if (wholeFontTried_) {
        return wholeFontLoaded_;
    }
    // fluidsynth opens the file itself: anything but a regular file (a FIFO
    // would block it for ever) counts as no soundfont.
    if (!platform::fs::isRegularFile(platform::utf8ToUtf16(soundFontPath_))) {
        return false;
    }
    const std::shared_ptr<const MidiSong>& song = segment.song();
    const std::unique_ptr<SoundFontSubset> subset = SoundFontSubset::cut(
        soundFontPath_, song ? presetsPlayed(*song) : std::set<std::vector<PresetKey>>{},
        presetsLoaded_);
    if (subset != nullptr && subset->presets().empty()) {
        return true; // the song needs nothing the synthesiser lacks
    }
    // The callback leaves the synthesiser alone until it is ready; once it
    // renders, it is taken off the mixer for the load (which waits for a
    // render in progress).
    const bool detach = attached_ && ready_.load();
    if (detach) {
        device_.mixer().removeSource(this);
    }
    const SingleThreadedLoad oneThread;
    bool loaded = false;
    if (subset != nullptr) {
        const FontFiles::Lent lent(*subset);
        loaded = fluid_synth_sfload(fluid_->synth, lent.name().c_str(), 1) != FLUID_FAILED;
        if (loaded) {
            presetsLoaded_.insert(subset->presets().begin(), subset->presets().end());
            sampleBytes_ += subset->sampleBytes();
        }
    }
    if (!loaded) {
        // A font this cannot cut, or one the cut-down form of failed: the
        // whole file, once.
        wholeFontTried_ = true;
        wholeFontLoaded_ =
            fluid_synth_sfload(fluid_->synth, soundFontPath_.c_str(), 1) != FLUID_FAILED;
        loaded = wholeFontLoaded_;
    }
    if (detach) {
        device_.mixer().addSource(this);
    }
    ready_.store(ready_.load() || loaded);
    return loaded;
}

void MidiSynth::unload(const MidiSegment&) {}

void MidiSynth::post(Transport transport) {
    std::lock_guard lock(mailMutex_);
    // Only the latest start or stop matters: it replaces any not yet taken.
    mailTransport_ = std::move(transport);
}

bool MidiSynth::play(const MidiSegment& segment, int startTick, bool repeatForever) {
    std::shared_ptr<const MidiSong> song = segment.song();
    if (!song) {
        return false;
    }
    Transport transport;
    transport.startTick = static_cast<std::uint32_t>(std::max(startTick, 0));
    transport.state = song->stateAt(transport.startTick);
    transport.song = std::move(song);
    transport.repeat = repeatForever;
    std::lock_guard lock(controlMutex_);
    transport.generation = ++issuedGeneration_;
    issuedSegment_ = segment.id();
    issuedStartTick_ = transport.startTick;
    issuedPlaying_ = true;
    post(std::move(transport));
    return true;
}

void MidiSynth::stopAll() {
    std::lock_guard lock(controlMutex_);
    Transport transport;
    transport.generation = ++issuedGeneration_;
    issuedPlaying_ = false;
    issuedSegment_ = 0;
    issuedStartTick_ = 0;
    post(std::move(transport));
}

bool MidiSynth::isPlaying(const MidiSegment& segment) const {
    std::lock_guard lock(controlMutex_);
    return issuedPlaying_ && issuedSegment_ == segment.id() &&
           endedGeneration_.load() != issuedGeneration_;
}

int MidiSynth::currentTick() const {
    std::lock_guard lock(controlMutex_);
    if (!issuedPlaying_) {
        return 0;
    }
    if (appliedGeneration_.load() != issuedGeneration_) {
        return static_cast<int>(issuedStartTick_); // not started yet
    }
    return static_cast<int>(tick_.load());
}

void MidiSynth::setMasterVolume(std::int32_t attenuation) {
    std::lock_guard lock(controlMutex_);
    masterVolume_ = attenuation;
    std::lock_guard mail(mailMutex_);
    mailGain_ = gainFor(attenuation);
}

std::int32_t MidiSynth::masterVolume() const {
    std::lock_guard lock(controlMutex_);
    return masterVolume_;
}

void MidiSynth::setSoundFontPath(std::string path) {
    std::lock_guard lock(controlMutex_);
    soundFontPath_ = std::move(path);
}

std::int64_t MidiSynth::soundFontSampleBytes() const {
    std::lock_guard lock(controlMutex_);
    return sampleBytes_;
}

void MidiSynth::applyMail() {
    std::optional<Transport> transport;
    std::optional<float> gain;
    {
        std::lock_guard lock(mailMutex_);
        transport.swap(mailTransport_);
        gain.swap(mailGain_);
    }
    if (gain) {
        fluid_synth_set_gain(fluid_->synth, *gain);
    }
    if (!transport) {
        return;
    }
    generation_ = transport->generation;
    if (transport->song) {
        sequencer_.start(std::move(transport->song), transport->state, transport->startTick,
                         transport->repeat, *sink_);
        tick_.store(transport->startTick);
    } else {
        sequencer_.stop(*sink_);
        tick_.store(0);
    }
    appliedGeneration_.store(generation_);
}

void MidiSynth::mixInto(std::int32_t* accum, std::size_t frames) {
    if (!ready_.load()) {
        return; // nothing can sound without instruments
    }
    applyMail();
    if (const std::int64_t delay = renderDelay_.load(); delay > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
    }
    const bool wasPlaying = sequencer_.playing();
    if (!wasPlaying && fluid_synth_get_active_voice_count(fluid_->synth) == 0) {
        return; // nothing plays and nothing dies away: silence costs nothing
    }
    sequencer_.newBlock();
    float left[kStepFrames];
    float right[kStepFrames];
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min(kStepFrames, frames - done);
        sequencer_.advance(n, *sink_);
        fluid_synth_write_float(fluid_->synth, static_cast<int>(n), left, 0, 1, right, 0, 1);
        for (std::size_t i = 0; i < n; ++i) {
            accum[2 * (done + i)] += toSample(left[i]);
            accum[2 * (done + i) + 1] += toSample(right[i]);
        }
        done += n;
    }
    tick_.store(sequencer_.tick());
    if (wasPlaying && !sequencer_.playing()) {
        endedGeneration_.store(generation_);
    }
}

} // namespace platform::midi
