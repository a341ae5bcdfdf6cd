#include "platform/window/SdlWindow.h"

#include "platform/dialog/BoxFocus.h"
#include "platform/text/TextCodec.h"
#include "platform/window/FrameCopy.h"
#include "platform/window/Letterbox.h"
#include "platform/window/TerminationSignals.h"
#include "platform/window/WindowManagerProbe.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

SdlWindow::~SdlWindow() {
    destroyNative();
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

WindowStatus SdlWindow::create(const WindowConfig& config, int x, int y) {
    if (!videoStarted_) {
        // Presenting through the window surface is far cheaper than a
        // streaming texture on machines without a GPU.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Closing the window must come to us as a close request only.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // SDL would turn SIGINT and SIGTERM alike into its quit event; ours
        // tell them apart (SIGTERM and SIGHUP end the run without asking).
        // Installed for the rest of the process, so that a signal during
        // the exit save cannot cut it short either.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        installTerminationSignals();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return WindowStatus::InitFailed;
        }
        videoStarted_ = true;
        // The window manager's state changes come as X11 events only.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    destroyNative();
    const std::string title = utf16ToUtf8(config.title);
    window_ = SDL_CreateWindow(title.c_str(), x, y, config.clientWidth, config.clientHeight,
                               SDL_WINDOW_HIDDEN);
    if (!window_) {
        return WindowStatus::CreateFailed;
    }
    windowId_ = SDL_GetWindowID(window_);
    setBoxFocusHome(nativeWindowOf(window_));
    clientWidth_ = config.clientWidth;
    clientHeight_ = config.clientHeight;
    // The window exists before full screen is chosen, so that the choice
    // can ask who will carry it out.
    if (config.fullScreen) {
        setFullScreen(true);
    }
    // Keys must reach the state array even while an input method is active.
    SDL_StopTextInput();
    return WindowStatus::Ok;
}

void SdlWindow::setVisible(bool visible) {
    if (!window_) {
        return;
    }
    if (visible) {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    } else {
        SDL_HideWindow(window_);
    }
}

// A window that covers the display stays where it is, as SDL keeps its own
// full-screen windows.
void SdlWindow::move(int x, int y) {
    if (window_ && !covering_) {
        SDL_SetWindowPosition(window_, x, y);
    }
}

// Desktop full screen through SDL where a window manager (or another video
// system) carries it out. Without one, SDL would only believe the window
// covers the display: its surface would take the display's size while the
// window kept the client size, so the scaled picture would be cropped, and
// it would keep believing so after leaving full screen. So without one the
// window covers the display itself (no border, the display's origin and
// size, which a bare X server applies as asked) and takes back the client
// size when it leaves.
void SdlWindow::setFullScreen(bool fullScreen) {
    if (!window_) {
        return;
    }
    if (fullScreen) {
        if (covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
            return;
        }
        if (fullScreenIsManaged(window_)) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
            return;
        }
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        covering_ = true;
        return;
    }
    if (covering_) {
        covering_ = false;
        SDL_SetWindowSize(window_, clientWidth_, clientHeight_);
        SDL_SetWindowBordered(window_, SDL_TRUE);
    }
    SDL_SetWindowFullscreen(window_, 0);
}

ScreenSize SdlWindow::screenSize() const {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) {
        return {};
    }
    return {mode.w, mode.h};
}

// The frame's rows go straight into the window surface when it holds 32-bit
// xRGB pixels (what X11 and the dummy driver give): no surface per frame
// and no blit. Any other surface format is converted by SDL.
bool SdlWindow::present(const PixelView& frame) {
    if (!window_ || !frame.pixels) {
        return false;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) {
        return false;
    }
    const Uint32 format = target->format->format;
    const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    const bool sameSize = target->w == frame.width && target->h == frame.height;
    if (!direct && !sameSize) {
        return presentConverted(frame, target);
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
        return false;
    }
    int result = 0;
    if (direct) {
        copyFrame(frame, {static_cast<std::uint32_t*>(target->pixels), target->w, target->h,
                          target->pitch});
    } else {
        result =
            SDL_ConvertPixels(frame.width, frame.height, SDL_PIXELFORMAT_ARGB8888, frame.pixels,
                              frame.pitch, format, target->pixels, target->pitch);
    }
    if (SDL_MUSTLOCK(target)) {
        SDL_UnlockSurface(target);
    }
    return result == 0 && SDL_UpdateWindowSurface(window_) == 0;
}

// A window surface of another format and size: scaled and converted by a blit.
bool SdlWindow::presentConverted(const PixelView& frame, SDL_Surface* target) {
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame.pixels), frame.width,
                                           frame.height, 32, frame.pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!source) {
        return false;
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const FitRect f = letterbox(frame.width, frame.height, target->w, target->h);
    SDL_Rect fit{f.x, f.y, f.width, f.height};
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    const int result = SDL_BlitScaled(source, nullptr, target, &fit);
    SDL_FreeSurface(source);
    return result == 0 && SDL_UpdateWindowSurface(window_) == 0;
}

bool SdlWindow::hasFocus() const {
    return window_ && SDL_GetKeyboardFocus() == window_;
}

void SdlWindow::pump() {
    if (!videoStarted_) {
        return;
    }
    SDL_PumpEvents();
    SDL_Event events[64];
    int n;
    while ((n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        for (int i = 0; i < n; ++i) {
            translate(&events[i]);
        }
    }
}

void SdlWindow::translate(const void* raw) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    if (event.type == SDL_QUIT) {
        // SDL's quit (the last window closed) asks like the close box does.
        if (window_) {
            post(WindowMessage::CloseRequest);
        }
        return;
    }
    if (event.type == SDL_SYSWMEVENT) {
        if (window_ && event.syswm.msg) {
            followManagedState(event.syswm.msg);
        }
        return;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != windowId_ || !window_) {
        return;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        post(WindowMessage::CloseRequest);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        post(WindowMessage::FocusGained);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        post(WindowMessage::FocusLost);
        break;
    case SDL_WINDOWEVENT_SHOWN:
        post(WindowMessage::Shown);
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        post(WindowMessage::Hidden);
        break;
    default:
        break;
    }
}

// A full screen that the window manager chose by itself: the window may
// take the display's size, and present() scales the picture into whatever
// size it is given. Our own full screen sizes the window itself.
void SdlWindow::followManagedState(const void* message) {
    switch (managedStateChange(window_, *static_cast<const SDL_SysWMmsg*>(message))) {
    case ManagedState::FullScreen:
        if (!managedSizeFree_ && !covering_ &&
            (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) {
            setManagedSizeFree(window_, true, clientWidth_, clientHeight_);
            managedSizeFree_ = true;
        }
        break;
    case ManagedState::NotFullScreen:
        if (managedSizeFree_) {
            setManagedSizeFree(window_, false, clientWidth_, clientHeight_);
            managedSizeFree_ = false;
        }
        break;
    case ManagedState::Unchanged:
        break;
    }
}

void SdlWindow::destroyNative() {
    if (window_) {
        setBoxFocusHome(0);
        managedSizeFree_ = false;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        windowId_ = 0;
        covering_ = false;
    }
}

void SdlWindow::applyCursor(bool visible) {
    if (videoStarted_) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
}

} // namespace platform
