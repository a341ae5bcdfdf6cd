#pragma once

#include <cstdint>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace platform {

// Whether something will put `window` into full screen when SDL asks for
// it: on X11 only a running window manager that supports the EWMH
// full-screen state does (a bare X server or a kiosk leaves the window as
// it is, while SDL believes it covers the display). True on every other
// video system, where the system itself does it.
bool fullScreenIsManaged(SDL_Window* window);

// The X11 window behind `window`; 0 on other video systems.
std::uint32_t nativeWindowOf(SDL_Window* window);

// What a system event (SDL_SYSWMEVENT) says of the window manager's state
// of `window`: no change to it, or a new state with or without full screen.
enum class ManagedState { Unchanged, FullScreen, NotFullScreen };
ManagedState managedStateChange(SDL_Window* window, const SDL_SysWMmsg& message);

// A window that is not resizable tells the window manager that its one size
// is the client size (SDL does so), and a window manager that puts it into
// full screen of its own accord (a key binding, a pager's menu) keeps it at
// that size in a corner of the display. Free lets the manager give it any
// size; fixed gives back the one size width x height.
void setManagedSizeFree(SDL_Window* window, bool free, int width, int height);

} // namespace platform
