// Where the memory of stage 1 goes, against the title menu: the pictures
// the device holds (per file), their opacity masks, the sound buffers, the
// soundfont, the rest of the heap, resident memory and threads. The goal is
// stage RSS <= title RSS + 1.15 x (picture and sample bytes of the stage).
#include "bench/common/ContentGame.h"
#include "bench/memory/HeldMemory.h"
#include "bench/memory/RecordingDevice.h"
#include "framework/cache/TextureCache.h"
#include "framework/graphics/Texture.h"
#include "game/action/hud/AlphaParts.h"
#include "game/action/hud/ComboDisplay.h"
#include "game/action/hud/FlowerGauge.h"
#include "game/action/hud/GaugeDisplay.h"
#include "game/action/hud/SkillBackground.h"
#include "game/action/pause/PauseScreen.h"
#include "game/action/scene/ActionScene.h"
#include "game/action/stage/StageData.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/midi/MidiSegment.h"
#include "platform/midi/MidiSynth.h"
#include "platform/text/TextCodec.h"
#include "sound/LDirectAudio.h"
#include "sound/SoundManager.h"
#include "sound/SoundWave.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

// Frames for a scene's fade-in and its first sounds.
constexpr int kSettleFrames = 120;

using bench::memory::MadeSurface;
using llib::dxt::material::Texture;

// The process at one moment. StageMemory takes one at the title and one in the stage, and report
// compares them.
struct Snapshot {
    bench::memory::Resident kinds;
    std::size_t rss = 0;
    std::size_t heap = 0;
    std::size_t threads = 0;
};

Snapshot snapshot() {
    // The values follow the order of Snapshot's members. The kinds and the resident size come from
    // separate reads, so they need not add up to the byte.
    return {bench::memory::residentByKind(), bench::memory::residentBytes(),
            bench::memory::heapInUse(), bench::memory::threadCount()};
}

std::string printable(const std::u16string& key) {
    std::u16string shown;
    for (char16_t c : key) {
        // Keys can contain null characters, and printf's %s would stop at the first; each is shown
        // as a bar instead, so "a", null, "b" prints as "a | b".
        if (c == u'\0') {
            shown += u" | ";
        } else {
            shown += c;
        }
    }
    return platform::utf16ToUtf8(shown);
}

// Names for the surfaces of the textures that the stage holds by name.
class Labels {
public:
    void add(const Texture* texture, const std::string& name) {
        if (texture != nullptr && texture->getTexture() != nullptr) {
            // emplace keeps the first name given to a surface, so where one texture is reachable
            // in two ways, the earlier add decides how it is listed.
            names_.emplace(texture->getTexture(), name);
        }
    }
    std::string of(const MadeSurface& made) const {
        const auto it = names_.find(made.surface);
        if (it != names_.end()) {
            return it->second;
        }
        // Surfaces nobody named are told apart by kind and size only, so equal ones share a label
        // and end up in one row.
        return std::string(made.imageSurface ? "(image surface " : "(unnamed ") +
               std::to_string(made.width) + "x" + std::to_string(made.height) + ")";
    }

private:
    // Keyed by address alone, so the labels hold only while the surfaces they were made from are
    // alive.
    std::map<const platform::gfx::Surface*, std::string> names_;
};

// Walks the stage's texture holders. The scene must be fully set up, since its displays and parts
// are followed without a check; a texture that is itself null is skipped by add.
Labels stageLabels(const suiryo::action::ActionScene& stage) {
    Labels labels;
    // The cache comes first, so its key is the name shown for a texture that one of the later
    // holders also refers to.
    stage.textureCache->forEach(
        [&](const std::u16string& name, const Texture* t) { labels.add(t, printable(name)); });
    stage.stage->mapPictures.forEach([&](const std::u16string& name, const Texture* t) {
        labels.add(t, "map " + printable(name));
    });
    labels.add(stage.blackTexture.get(), "(black texture)");
    labels.add(stage.pauseTexture.get(), "image/pause.ltx");
    labels.add(stage.pauseScreen->background.get(), "image\\pause.ltx (pause screen)");
    labels.add(stage.comboDisplay->digitTexture.get(), "image/combo_num.ltx");
    labels.add(stage.comboDisplay->labelTexture.get(), "image/combo_hit.ltx");
    labels.add(stage.gaugeDisplay->coverTexture.get(), "image/gauge_cover.ltx");
    labels.add(stage.flowerGauge->flowerTexture.get(), "image/flower_gauge.ltx");
    labels.add(stage.flowerGauge->blinkTexture.get(), "image/flower_gauge_blink.ltx");
    for (const auto& [id, picture] : stage.skillBackground->pictures) {
        labels.add(picture.get(), "(skill background " + std::to_string(id) + ")");
    }
    labels.add(stage.missionParts->texture.get(), "(mission banner)");
    labels.add(stage.startParts->texture.get(), "(start banner)");
    labels.add(stage.clearParts->texture.get(), "image/clear.ltx");
    return labels;
}

struct Pictures {
    std::size_t pixels = 0;
    std::size_t masks = 0;
    std::size_t count = 0;
};

// Prints one row per label and returns totals over the single surfaces. The labels must belong to
// the scene that is still running, as the surfaces are matched by address.
Pictures printPictures(const Labels& labels) {
    // Sums bytes and surfaces under one label, sorted by name: two unnamed 64x64 textures become
    // one row with both sizes added and "(x2)" behind it.
    std::map<std::string, std::pair<std::size_t, int>> byName;
    Pictures total;
    for (const MadeSurface& made : bench::memory::liveSurfaces()) {
        auto& entry = byName[labels.of(made)];
        entry.first += made.bytes;
        ++entry.second;
        total.pixels += made.bytes;
        // Image surfaces take no masks. For textures this is what they would need if all had been
        // drawn, not what is allocated now.
        total.masks +=
            made.imageSurface ? 0 : bench::memory::opacityMaskBytes(made.width, made.height);
        ++total.count;
    }
    std::printf("%-60s %10s\n", "picture", "bytes");
    for (const auto& [name, entry] : byName) {
        std::printf("%-60s %10zu%s\n", name.c_str(), entry.first,
                    entry.second > 1 ? (" (x" + std::to_string(entry.second) + ")").c_str() : "");
    }
    return total;
}

std::size_t printSounds(const llib::sound::SoundManager& sounds) {
    std::printf("%-60s %10s\n", "sound", "bytes");
    std::size_t total = 0;
    sounds.forEachSound([&](const std::u16string& path, bool music, const llib::sound::ISound* s) {
        // Only wave sounds have a buffer to measure. Other kinds, and waves without a buffer, are
        // still listed, with 0 bytes.
        const auto* wave = dynamic_cast<const llib::sound::SoundWave*>(s);
        const platform::audio::SoundBuffer* buffer = wave ? wave->getBuffer() : nullptr;
        const std::size_t bytes = buffer ? buffer->bytes() : 0;
        total += bytes;
        std::printf("%-60s %10zu\n",
                    (platform::utf16ToUtf8(path) + (music ? " (music)" : "")).c_str(), bytes);
    });
    return total;
}

// The heap that the synthesiser takes when it is made (at start-up) and
// what loading the soundfont for a song adds, measured on a device of their
// own.
struct SynthHeap {
    // Both fields stay 0 when the device, the synthesiser or the song could not be made, so a zero
    // can mean not measured.
    std::size_t synth = 0;
    std::size_t soundFont = 0;
};

// Takes the difference of the heap count around each step. Nothing else should allocate meanwhile,
// which is why StageMemory calls it after the game has ended.
SynthHeap synthHeap(const std::vector<std::uint8_t>& song) {
    platform::audio::HeadlessAudioBackend backend;
    std::unique_ptr<platform::audio::AudioDevice> device;
    if (platform::audio::failed(backend.createDevice(device))) {
        return {};
    }
    // Read after the device exists, so the device's own memory is not charged to the synthesiser.
    const std::size_t before = bench::memory::heapInUse();
    auto synth = platform::midi::MidiSynth::create(*device);
    const std::size_t made = bench::memory::heapInUse();
    // The segment is parsed after the second reading, so its heap falls into the soundfont's
    // figure too; it is still alive at the last reading.
    const auto segment = platform::midi::MidiSegment::parse(song);
    if (!synth || !segment || !synth->download(*segment)) {
        return {};
    }
    return {made - before, bench::memory::heapInUse() - made};
}

// The bytes of the stage's MIDI music, read from where the game read it.
std::vector<std::uint8_t> stageSong(const llib::sound::SoundManager& sounds) {
    std::vector<std::uint8_t> bytes;
    sounds.forEachSound([&](const std::u16string& path, bool music, const llib::sound::ISound*) {
        const std::string name = platform::utf16ToUtf8(path);
        // Takes the first music path ending in ".mid", in lower case. The length test comes before
        // substr, which would throw for a name shorter than four characters. If a file gives no
        // bytes, the next match is tried.
        if (music && bytes.empty() && name.size() > 4 && name.substr(name.size() - 4) == ".mid") {
            std::ifstream in(name, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    });
    return bytes;
}

double mb(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Filled step by step by StageMemory and read by report. The snapshots hold whole-process figures,
// the other members the parts that explain them.
struct Figures {
    Snapshot title;
    Snapshot stage;
    Pictures pictures;
    std::size_t samples = 0; // the mixer's sample memory
    std::size_t buffers = 0; // of it, the cached sounds' own buffers
    SynthHeap synth;
    // The samples within the soundfont's heap, so this must not be added to synth.soundFont.
    std::size_t fontSamples = 0;
};

// Prints the summary; the answer is the goal's ratio: how much the stage
// takes beyond the title for each byte of pictures and samples it holds.
double report(const Figures& f) {
    // What the goal allows for: pixels, mixer samples and soundfont samples. Masks, instruments
    // and the synthesiser itself are left out, so they raise the ratio.
    const std::size_t held = f.pictures.pixels + f.samples + f.fontSamples;
    // Unsigned, so a stage smaller than the title is taken as no growth instead of wrapping to a
    // huge number.
    const std::size_t growth = f.stage.rss > f.title.rss ? f.stage.rss - f.title.rss : 0;
    // With 40 MB held, a growth of 46 MB gives 1.15, just within the goal. Nothing held gives 0
    // rather than a division by zero.
    const double ratio = held != 0 ? static_cast<double>(growth) / held : 0.0;
    // The soundfont's heap already includes its samples, and the mixer's figure the sounds' own
    // buffers, so neither is added again. The masks are only an estimate and stay in the rest.
    const std::size_t accounted = f.pictures.pixels + f.samples + f.synth.synth + f.synth.soundFont;
    // The parts are measured separately and could exceed the heap count, in which case the rest is
    // shown as 0.
    const std::size_t other = f.stage.heap > accounted ? f.stage.heap - accounted : 0;
    std::printf("\n%-46s %9.2f MB (%zu surfaces)\n", "pictures (pixel memory)",
                mb(f.pictures.pixels), f.pictures.count);
    std::printf("%-46s %9.2f MB\n", "opacity masks (if every texture was drawn)",
                mb(f.pictures.masks));
    std::printf("%-46s %9.2f MB (%.2f MB in the sounds' own buffers)\n",
                "sample memory of the mixer", mb(f.samples), mb(f.buffers));
    std::printf("%-46s %9.2f MB\n", "synthesiser, made at start-up (heap)", mb(f.synth.synth));
    std::printf("%-46s %9.2f MB (%.2f MB of it samples)\n",
                "soundfont for the stage's music (heap)", mb(f.synth.soundFont), mb(f.fontSamples));
    std::printf("%-46s %9.2f MB\n", "other heap in use in the stage", mb(other));
    std::printf("%-46s %9.2f MB -> %.2f MB\n", "heap in use, title -> stage", mb(f.title.heap),
                mb(f.stage.heap));
    std::printf("%-46s %9.2f MB -> %.2f MB\n", "resident, title -> stage", mb(f.title.rss),
                mb(f.stage.rss));
    std::printf("%-46s %9.2f MB -> %.2f MB\n", "  anonymous", mb(f.title.kinds.anonymous),
                mb(f.stage.kinds.anonymous));
    std::printf("%-46s %9.2f MB -> %.2f MB\n", "  file pages", mb(f.title.kinds.file),
                mb(f.stage.kinds.file));
    std::printf("%-46s %9zu -> %zu\n", "threads, title -> stage", f.title.threads, f.stage.threads);
    std::printf("%-46s %9.3f (goal <= 1.15)\n", "(stage RSS - title RSS) / (pixels + samples)",
                ratio);
    // The soundfont's instruments (zones, generators, modulators) are the
    // synthesiser's own and stay with its samples.
    const std::size_t withFont = f.pictures.pixels + f.samples + f.synth.soundFont;
    std::printf("%-46s %9.3f\n\n", "  the same, the soundfont's heap all held",
                withFont != 0 ? static_cast<double>(growth) / withFont : 0.0);
    return ratio;
}

// Measures title and stage in one run of the game, then the synthesiser alone, and publishes the
// main figures as counters. A scene that does not come ends the benchmark with an error and no
// report.
void StageMemory(benchmark::State& state) {
    for (auto _ : state) {
        Figures f;
        std::vector<std::uint8_t> song;
        {
            // Declared before the game, which is given its address, so it is destroyed after it.
            bench::memory::RecordingDeviceFactory devices;
            bench::ContentGame run(&devices);
            if (!run.toTitle() || !run.frames(kSettleFrames)) {
                state.SkipWithError("the title menu did not come");
                return;
            }
            // Has to be taken before toStage: memory the process keeps from the stage would
            // otherwise count towards the title.
            f.title = snapshot();
            const suiryo::action::ActionScene* scene = run.toStage();
            if (scene == nullptr || !run.frames(kSettleFrames)) {
                state.SkipWithError("stage 1 did not start");
                return;
            }
            // Taken before anything is printed, since the labels, maps and strings of the tables
            // below would add to the heap being measured.
            f.stage = snapshot();
            // Needs the scene alive, both to reach its textures and because a deleted surface has
            // already left the followed list.
            f.pictures = printPictures(stageLabels(*scene));
            f.buffers = printSounds(run.app().getSoundManager());
            f.samples = run.app().getSoundManager().getDevice().sound->mixer().sampleBytes();
            const auto& synth = run.app().getSoundManager().getDevice().performance;
            // There may be no synthesiser, and then no soundfont samples either.
            f.fontSamples = synth ? static_cast<std::size_t>(synth->soundFontSampleBytes()) : 0;
            // Copied out while the game still exists, because the sound manager that knows the
            // path ends with the block.
            song = stageSong(run.app().getSoundManager());
        }
        // The game is gone by now, so its allocations cannot disturb the differences taken here.
        f.synth = synthHeap(song);
        const double ratio = report(f);
        state.counters["title_rss_MB"] = mb(f.title.rss);
        state.counters["stage_rss_MB"] = mb(f.stage.rss);
        state.counters["pixels_MB"] = mb(f.pictures.pixels);
        state.counters["samples_MB"] = mb(f.samples);
        state.counters["soundfont_MB"] = mb(f.synth.soundFont);
        // The value to hold against the goal of 1.15; report only prints the goal, and nothing
        // here fails when it is missed.
        state.counters["rss_growth_per_held"] = ratio;
        state.counters["stage_threads"] = static_cast<double>(f.stage.threads);
    }
}

// One whole run per measurement: the figures are of a fresh process.
BENCHMARK(StageMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
