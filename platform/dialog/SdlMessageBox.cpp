#include "platform/dialog/SdlMessageBox.h"

#include "platform/dialog/BoxFocus.h"
#include "platform/text/TextCodec.h"
#include "platform/window/TerminationSignals.h"

#include <SDL.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <signal.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Static initialisation runs on the main thread, before main().
const std::thread::id mainThread = std::this_thread::get_id();

Uint32 iconFlag(BoxKind kind) {
    switch (kind) {
    case BoxKind::Error:
        return SDL_MESSAGEBOX_ERROR;
    case BoxKind::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case BoxKind::Information:
    case BoxKind::Question: // SDL has no question icon
        break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

// Bumped by each dismissAll, so that a box taken down is not reported as a
// box that could not be shown.
std::atomic<unsigned> dismissRound{0};

// A box needs a parent that the player can see.
SDL_Window* visibleParent(WindowHandle owner) {
    auto* window = static_cast<SDL_Window*>(owner);
    if (!window || !SDL_WasInit(SDL_INIT_VIDEO)) {
        return nullptr;
    }
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (!(flags & SDL_WINDOW_SHOWN) || (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))) {
        return nullptr;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    SDL_Rect display;
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) {
        return nullptr;
    }
    const SDL_Rect placed{x, y, w, h};
    return SDL_HasIntersection(&placed, &display) ? window : nullptr;
}

// The parent process id in /proc/PID/stat: the field after the state, which
// follows the parenthesised command name (which may itself hold spaces).
long parentOf(const char* pid) {
    const std::string path = std::string("/proc/") + pid + "/stat";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        return -1;
    }
    char buffer[512];
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = 0;
    const std::string stat(buffer);
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 >= stat.size()) {
        return -1;
    }
    return std::strtol(stat.c_str() + close + 4, nullptr, 10);
}

} // namespace

void SdlMessageBox::dismissAll() {
    ++dismissRound;
    // The program starts no child process of its own: every child is a box.
    DIR* proc = ::opendir("/proc");
    if (!proc) {
        return;
    }
    const long self = static_cast<long>(::getpid());
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') {
            continue;
        }
        if (parentOf(entry->d_name) == self) {
            ::kill(static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10)), SIGKILL);
        }
    }
    ::closedir(proc);
}

int SdlMessageBox::show(WindowHandle owner, std::u16string_view caption, std::u16string_view text,
                        BoxKind kind) {
    const std::string title = utf16ToUtf8(caption);
    const std::string message = utf16ToUtf8(text);
    const bool onMain = std::this_thread::get_id() == mainThread;

    SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kBoxOk,
         "OK"}};
    SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kBoxYes, "はい"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kBoxNo, "いいえ"}};
    const bool question = kind == BoxKind::Question;

    SDL_MessageBoxData data{};
    data.flags = iconFlag(kind);
    data.window = onMain ? visibleParent(owner) : nullptr;
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = question ? 2 : 1;
    data.buttons = question ? yesNoButtons : okButtons;

    int pressed = -1;
    const unsigned round = dismissRound.load();
    // The box is a child process of this thread: it must end with us.
    guardChildProcesses();
    int shown = 0;
    {
        const BoxFocus focus(title);
        shown = SDL_ShowMessageBox(&data, &pressed);
    }
    if (shown != 0) {
        if (round == dismissRound.load()) {
            std::fprintf(stderr, "[%s] %s\n(no message box could be shown: %s)\n", title.c_str(),
                         message.c_str(), SDL_GetError());
        }
        return kBoxFailed;
    }
    // The key that closed the box must not reach the game as well.
    if (onMain && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    }
    if (pressed < 0) { // closed without a button
        return question ? kBoxNo : kBoxOk;
    }
    return pressed;
}

} // namespace platform
