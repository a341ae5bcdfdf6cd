#pragma once

struct SDL_Window;

namespace platform {

// Whether something will put `window` into full screen when SDL asks for
// it: on X11 only a running window manager that supports the EWMH
// full-screen state does (a bare X server or a kiosk leaves the window as
// it is, while SDL believes it covers the display). True on every other
// video system, where the system itself does it.
bool fullScreenIsManaged(SDL_Window* window);

} // namespace platform
