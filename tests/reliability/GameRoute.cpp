/*
 * Plays one route through the program without a display and reports how it ended. runRoute builds
 * the game, notes its settings, adds the scenes that planFor lists and hands over to drive, which
 * on each frame asks Driver whether the route is done, presses its keys and advances the program
 * by undrawn or by a whole step. What happens is gathered in one RunResult. The box recorder,
 * clock and audio backend are shared by the process, so runs must follow one another, not overlap.
 */
#include "tests/reliability/GameRoute.h"

#include "adventure/scene/AdventureScene.h"
#include "foundation/excp/Exception.h"
#include "framework/dialog/CloseDialogManager.h"
#include "framework/dialog/MessageCloseDialog.h"
#include "framework/input/ButtonData.h"
#include "framework/input/InputInterface.h"
#include "framework/scene/LogoScene.h"
#include "game/config/EasyConfigScene.h"
#include "game/menu/EasyMenuScene.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/text/TextCodec.h"
#include "platform/time/Clock.h"
#include "tests/support/Headless.h"
#include "tests/support/HeadlessGame.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

namespace reliability {

const char* const kSavedFiles[2] = {"setting.env", "data/player_data.dat"};

namespace {

using testsupport::HeadlessGame;
constexpr std::int32_t kZ = 16;
// The default third button, which drops the rest of a story.
constexpr std::int32_t kSkip = 64;

// Scene ids in the order they are added, the route's first scene leading, and the number of frames
// drive may use before it gives up.
struct Plan {
    std::vector<std::int32_t> scenes;
    int budget;
};

// Each budget must outlast the frame at which Driver::done can turn true, so change the two
// together: Title is done at frame 100 of 120, Config at 50 of 60.
Plan planFor(Route route) {
    switch (route) {
    case Route::Logo:
        return {{1, 2}, 240};
    case Route::Title:
        return {{2, 3, 4, 8}, 120};
    case Route::TitleStart:
        return {{2, 4, 8}, 260};
    case Route::Config:
        return {{3, 2}, 60};
    case Route::Prologue:
        return {{4, 8, 2}, 6000};
    case Route::StoryStart:
        return {{4, 8, 2}, 600};
    case Route::Epilogue:
        return {{8, 2}, 3000};
    case Route::Settings:
        return {{1, 2, 3}, 300};
    case Route::Unread:
        break;
    }
    // With no scenes and a budget of 0 the frame loop is never entered, yet runRoute still fills
    // settingsRead, which is enough for a caller that wants only the settings.
    return {{}, 0};
}

// The program's own scenes under their own ids, as the program registers
// them, but only from the route's first scene on.
void addScene(suiryo::Application& app, std::int32_t id) {
    llib::dxt::SceneList& list = app.getSceneList();
    switch (id) {
    case 1:
        list.add(1, new llib::dxt::scene::LogoScene(&list));
        break;
    case 2:
        list.add(2,
                 new suiryo::menu::EasyMenuScene(&list, &app.getSetting(), &app.getPlayerData()));
        break;
    case 3:
        list.add(3, new suiryo::config::EasyConfigScene(&list, &app.getSetting()));
        break;
    case 4:
        list.add(4, new lae::adv::AdventureScene(&list, u"script/prolog_tokoyo.dat"));
        break;
    case 8:
        list.add(8, new lae::adv::AdventureScene(&list, u"script/epilogue_tokoyo.dat"));
        break;
    default:
        break;
    }
}

// With no current scene the cast yields null, so this and inStory simply answer false.
bool atTitle(HeadlessGame& g) {
    return dynamic_cast<suiryo::menu::EasyMenuScene*>(g.app().getCurrentScene()) != nullptr;
}

bool inStory(HeadlessGame& g) {
    return dynamic_cast<lae::adv::AdventureScene*>(g.app().getCurrentScene()) != nullptr;
}

// Runs are compared by this text alone, so a setting left out here could change without being
// noticed.
std::string settingsOf(const suiryo::Setting& s) {
    std::ostringstream out;
    out << "fullScreen=" << s.fullScreen << " level=" << s.level << " keys=" << s.attack << ','
        << s.jump << ',' << s.skill << ',' << s.soak << ',' << s.liberate << ',' << s.help << ','
        << s.pause << " combo=" << s.combo << " volumes=" << s.seVolume << ',' << s.voiceVolume
        << ',' << s.bgmVolume;
    return out.str();
}

// The input of frame `frame` of the route, and whether the route is done.
struct Driver {
    Route route;
    // The frame at which the awaited scene was first seen, or -1 before that. It belongs to one
    // run, so each run needs a fresh Driver.
    int tapAt = -1;

    std::int32_t mask(HeadlessGame& g, int frame) {
        switch (route) {
        case Route::Prologue:
        case Route::Epilogue:
            // Keys are down on even frames and up on odd ones, which makes separate presses
            // instead of one held key.
            return inStory(g) && frame % 2 == 0 ? kZ : 0; // hurry every text
        case Route::StoryStart:
            return inStory(g) && frame % 2 == 0 ? kSkip : 0;
        case Route::TitleStart:
            return frame == 100 ? kZ : 0; // "start" is the first entry
        default:
            return 0;
        }
    }
    bool done(HeadlessGame& g, int frame) {
        switch (route) {
        case Route::Logo:
            return atTitle(g);
        case Route::Title:
            return frame >= 100;
        case Route::TitleStart:
            if (tapAt < 0 && inStory(g)) {
                tapAt = frame;
            }
            // If the story first shows at frame 130, the route is done at 140, so the new scene
            // gets some frames of its own to fail in.
            return tapAt >= 0 && frame >= tapAt + 10;
        case Route::Config:
            return frame >= 50;
        case Route::Prologue:
        case Route::StoryStart:
        case Route::Epilogue:
            // Frame 0 does not count, so at least one frame is played before the title can end the
            // route.
            return frame > 0 && atTitle(g);
        case Route::Settings:
            if (tapAt < 0 && atTitle(g)) {
                tapAt = frame;
            }
            // The last check comes at frame 299 of a budget of 300, so the title has to show by
            // frame 199 for the route to complete.
            return tapAt >= 0 && frame >= tapAt + 100;
        case Route::Unread:
            break;
        }
        return true;
    }
};

void snapshotFiles(RunResult& result) {
    for (const char* name : kSavedFiles) {
        result.filesAtEnd[name] = readFile(name);
    }
}

// What the harness leaves set up when the program's constructor throws.
void clearGlobals() {
    // A constructor that throws never has its destructor run, so these are undone by hand before
    // the next run. It may have thrown before the button data was made, hence the question first.
    if (llib::dxt::event::ButtonData::exists()) {
        llib::dxt::event::ButtonData::getInstance().deleteInstance();
    }
    platform::audio::setAudioBackend(nullptr);
    platform::setClock(nullptr);
}

void recordBoxes(RunResult& result) {
    for (const auto& record : testsupport::boxes().records()) {
        result.boxes.push_back({record.caption, record.text});
    }
}

// Story frames are mostly updated without drawing, as the loop would run
// them (clock, input, update) but without its full-screen effects, which
// cost the software device far more than the statements they come from.
// Every eighth frame, and every frame that ends a scene, is a whole pass.
bool undrawn(HeadlessGame& game, int frame) {
    llib::dxt::Scene* scene = game.app().getCurrentScene();
    // The story test comes first because it also rules out a null scene before exitCode is read. A
    // scene with an exit code set is left to the whole step, as are frames 0, 8, 16 and so on.
    if (!inStory(game) || scene->exitCode != 0 || frame % 8 == 0) {
        return false;
    }
    game.clock().advance(33);
    llib::dxt::event::InputInterface* input = game.app().getInput();
    input->update();
    scene->update(input);
    return true;
}

void drive(HeadlessGame& game, Route route, const Plan& plan, RunResult& result) {
    if (!game.startUp()) {
        result.outcome = RunResult::Outcome::Ended;
        return;
    }
    Driver driver{route};
    for (result.frames = 0; result.frames < plan.budget; ++result.frames) {
        // Asked before the frame is played, so frames holds the number already finished: Config
        // completes with 50, and a run out of budget ends with frames equal to it.
        if (driver.done(game, result.frames)) {
            result.outcome = RunResult::Outcome::Completed;
            return;
        }
        const std::int32_t mask = driver.mask(game, result.frames);
        // Scenes read the keys once or twice a frame: no state is left over
        // for a later frame.
        game.input().script().keys.clear();
        // Queued twice so that a second read within the frame sees the same keys as the first.
        game.pressMask(mask);
        game.pressMask(mask);
        if (undrawn(game, result.frames)) {
            continue;
        }
        if (!game.step()) {
            result.outcome = RunResult::Outcome::Ended;
            return;
        }
    }
    result.outcome = RunResult::Outcome::Budget;
}

} // namespace

const char* routeName(Route route) {
    // Indexed by the enum's value, so the order must match Route exactly, and a new route needs
    // its name at the same place. outcomeName depends on its enum in the same way.
    static const char* const names[] = {"logo",          "title",    "title+start",
                                        "configuration", "prologue", "story+skip",
                                        "epilogue",      "settings", "unread"};
    return names[static_cast<int>(route)];
}

const char* outcomeName(RunResult::Outcome outcome) {
    static const char* const names[] = {"normal play", "ended", "fatal", "budget"};
    return names[static_cast<int>(outcome)];
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nothing, while an empty one gives an empty string, so
    // callers can tell the two apart.
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

RunResult runRoute(Route route) {
    RunResult result;
    const Plan plan = planFor(route);
    // The recorder outlives a run, so boxes from earlier use must go before the constructor can
    // show new ones.
    testsupport::boxes().clear();
    std::unique_ptr<HeadlessGame> game;
    try {
        game = std::make_unique<HeadlessGame>();
    } catch (const llib::excp::Exception& e) {
        // No game exists on this path, so there is no exit save to wait for and the files can be
        // read at once. settingsRead stays empty, which tells callers that no settings were
        // obtained.
        clearGlobals();
        result.outcome = RunResult::Outcome::Fatal;
        result.fatalText = e.getMessage();
        recordBoxes(result);
        snapshotFiles(result);
        return result;
    }
    // Taken before any scene runs, so it shows what was read from the file and not what a scene
    // set later.
    result.settingsRead = settingsOf(game->app().getSetting());
    for (const std::int32_t id : plan.scenes) {
        addScene(game->app(), id);
    }
    bool fatal = false;
    try {
        drive(*game, route, plan, result);
    } catch (const llib::excp::Exception& e) {
        fatal = true;
        result.outcome = RunResult::Outcome::Fatal;
        result.fatalText = e.getMessage();
        // The program ends here without its exit save.
        snapshotFiles(result);
    }
    game.reset(); // the exit save of a run that did not end fatally
    // Recorded after the game is destroyed, so that boxes shown during its exit save are included,
    // and before the recorder is cleared.
    recordBoxes(result);
    // A fatal run took its snapshot before the reset. Taking it again here would replace those
    // files with what the teardown wrote.
    if (!fatal) {
        snapshotFiles(result);
    }
    testsupport::boxes().clear();
    return result;
}

} // namespace reliability
