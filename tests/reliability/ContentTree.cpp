/*
 * Holds the generated content in memory, writes copies of it into the working directory with one
 * file's bytes swapped, and names the route that reads a given file. The constructor loads the
 * tree first and then plays one run on an unchanged copy to collect the saved files, so later
 * copies contain them too.
 */
#include "tests/reliability/ContentTree.h"

#include "tests/support/TempDir.h"

#include <algorithm>
#include <fstream>

namespace reliability {

namespace {

bool startsWith(const std::string& s, const std::string& head) {
    // A string shorter than head compares unequal, so no length check is needed.
    return s.compare(0, head.size(), head) == 0;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

ContentTree::ContentTree() : root_(SUIRYO_CONTENT_DIR) {
    std::error_code error;
    if (!std::filesystem::is_directory(root_ / "image", error)) {
        // Leaves files_ empty, which is what makes available() false.
        return;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
        const std::string relative =
            std::filesystem::relative(entry.path(), root_).generic_string();
        if (entry.is_regular_file() && !startsWith(relative, ".generated")) {
            files_.push_back(relative);
            // A file that can't be read stays listed, with empty bytes.
            bytes_[relative] = readFile(entry.path().string()).value_or("");
        }
    }
    // The files a first run writes: its exit save with nothing changed.
    {
        testsupport::TempDir dir;
        // No file has an empty name, so nothing is replaced. bytes_ must already hold the tree, as
        // lay() writes from it.
        lay("", "");
        for (const char* saved : kSavedFiles) {
            std::filesystem::remove(saved, error);
        }
        (void)runRoute(Route::Settings);
        for (const char* saved : kSavedFiles) {
            if (const auto bytes = readFile(saved)) {
                files_.push_back(saved);
                bytes_[saved] = *bytes;
            }
        }
    }
    // Directory iteration has no set order; sorting gives files() a stable one and puts the saved
    // files in their place.
    std::sort(files_.begin(), files_.end());
}

const std::string& ContentTree::bytes(const std::string& file) const {
    // Throws std::out_of_range for a name that was not loaded.
    return bytes_.at(file);
}

void ContentTree::lay(const std::string& file, const std::string& replacement) const {
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::create_directories(here / "data");
    for (const auto& [name, content] : bytes_) {
        // Every file is written again, so a replacement from an earlier call in the same directory
        // is undone.
        writeFile(here / name, name == file ? replacement : content);
    }
}

Route routeFor(const std::string& file) {
    struct Rule {
        const char* prefix;
        Route route;
    };
    // The first matching prefix wins. Stage maps and stage lists get their
    // stage's route here once the stages exist.
    static const Rule rules[] = {
        {"setting.env", Route::Settings},
        {"data/player_data.dat", Route::Settings},
        {"image/logo", Route::Logo},
        {"image/title_", Route::Title},
        {"image/menu_", Route::Title},
        {"sound/start.wav", Route::TitleStart},
        {"image/config_", Route::Config},
        {"image/key", Route::Config},
        {"script/epilogue", Route::Epilogue},
        {"script/prolog", Route::Prologue},
        // Read by statements as they run.
        {"image/bg_", Route::Prologue},
        // Preloaded when a story scene is created.
        {"image/chara_", Route::StoryStart},
        {"image/face_", Route::StoryStart},
        {"image/talk_area", Route::StoryStart},
        {"sound/story_", Route::StoryStart},
    };
    for (const Rule& rule : rules) {
        if (startsWith(file, rule.prefix)) {
            return rule.route;
        }
    }
    // Reached when no prefix fits, for example sound/end.wav: sound/start.wav and sound/story_
    // both differ from it.
    return Route::Unread;
}

} // namespace reliability
