#include "platform/dialog/SdlMessageBox.h"

#include "platform/text/TextCodec.h"

#include <SDL.h>
#include <cstdio>
#include <thread>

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

} // namespace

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
    data.window = onMain ? static_cast<SDL_Window*>(owner) : nullptr;
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = question ? 2 : 1;
    data.buttons = question ? yesNoButtons : okButtons;

    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), message.c_str());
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
