#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

// A path through the program's scenes, as a player takes it, starting at
// the first scene that reads the files under test. Stage routes (scenes 6
// and 7: their first maps and stage lists) are added here once the stages
// exist; until then their files are read by no route.
enum class Route {
    Logo,       // the logo until the title menu shows
    Title,      // the title menu faded in and idle
    TitleStart, // the title menu, "start" chosen, into the prologue
    Config,     // the configuration screen, idle (nothing changed)
    Prologue,   // the prologue hurried through, then the epilogue, back to the title
    StoryStart, // both story scenes created (their pre-pass and preloads), then skipped
    Epilogue,   // the epilogue hurried through, back to the title
    Settings,   // start-up with the settings and progress files, logo, title
    Unread,     // no scene reads the file yet
};

const char* routeName(Route route);

// A recorded message box.
struct Box {
    std::u16string caption;
    std::u16string text;
};

// How one run ended.
struct RunResult {
    enum class Outcome {
        Completed, // the route reached its end within the frame budget
        Ended,     // the program ended itself (after its boxes)
        Fatal,     // a library exception ended it, as the entry reports it
        Budget,    // the frame budget ran out before the route's end
    };
    Outcome outcome = Outcome::Completed;
    std::vector<Box> boxes;
    std::u16string fatalText;
    int frames = 0;
    // The settings the program read at start-up, as "name=value" lines.
    std::optional<std::string> settingsRead;
    // "setting.env" and "data/player_data.dat" as the run left them (at a
    // fatal end: before anything the test harness does afterwards).
    std::map<std::string, std::optional<std::string>> filesAtEnd;
};

const char* outcomeName(RunResult::Outcome outcome);

// Runs the whole program over the headless platform in the working
// directory along `route`, frame by frame, with a frame budget.
RunResult runRoute(Route route);

// The two files a run may write, relative to the working directory.
extern const char* const kSavedFiles[2];

// A file's bytes, or nothing when it does not exist.
std::optional<std::string> readFile(const std::string& path);

} // namespace reliability
