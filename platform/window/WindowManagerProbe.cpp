/*
 * Asks the X server about the window manager through window properties, and adjusts the size
 * limits the manager sees. x11Of supplies the display and native window for most of the calls; a
 * window on another video system gets a neutral answer instead. The two property readers check
 * type and format before using the data, and free whatever Xlib returned.
 */
#include "platform/window/WindowManagerProbe.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

namespace {

// Xlib's default handler ends the process on an error; a window that has
// gone away between two requests must only mean "no window manager".
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The one window that `property` of `owner` names, or None.
Window windowIn(Display* display, Window owner, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    // The length 1 counts 32-bit units, so one window id is read. Xlib hands format 32 data over
    // as an array of longs, which is why the cast to Window fits even where a long has 64 bits.
    if (XGetWindowProperty(display, owner, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        named = *reinterpret_cast<const Window*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return named;
}

bool listsAtom(Display* display, Window owner, Atom property, Atom wanted) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    // At most 4096 atoms are fetched; one listed beyond that counts as not found.
    if (XGetWindowProperty(display, owner, property, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            found = atoms[i] == wanted;
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

Display* x11Of(SDL_Window* window, Window& native) {
    SDL_SysWMinfo info;
    // SDL needs the version filled in before the call, to know which layout of the structure the
    // caller was built with.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    native = info.info.x11.window;
    return info.info.x11.display;
}

} // namespace

// Answers 0 when there is no window or it is not an X11 one.
std::uint32_t nativeWindowOf(SDL_Window* window) {
    Window native = None;
    return x11Of(window, native) != nullptr ? static_cast<std::uint32_t>(native) : 0;
}

ManagedState managedStateChange(SDL_Window* window, const SDL_SysWMmsg& message) {
    Window native = None;
    Display* display = x11Of(window, native);
    if (display == nullptr || message.subsystem != SDL_SYSWM_X11) {
        return ManagedState::Unchanged;
    }
    const XEvent& event = message.msg.x11.event;
    // With True the atom is only looked up, not made. None means no client has used the name yet,
    // so the event cannot be about it.
    const Atom state = XInternAtom(display, "_NET_WM_STATE", True);
    if (event.type != PropertyNotify || event.xproperty.window != native || state == None ||
        event.xproperty.atom != state) {
        return ManagedState::Unchanged;
    }
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // The event says only that the property changed, not how, so the whole list is read again. Any
    // other state change, such as maximizing, therefore also reports whether full screen is set
    // now, and the caller must accept repeated answers.
    return listsAtom(display, native, state, fullScreen) ? ManagedState::FullScreen
                                                         : ManagedState::NotFullScreen;
}

// Lifts the minimum and maximum size hints, or pins both to width x height; the two sizes are
// ignored when `free` is true.
void setManagedSizeFree(SDL_Window* window, bool free, int width, int height) {
    Window native = None;
    Display* display = x11Of(window, native);
    XSizeHints* hints = display != nullptr ? XAllocSizeHints() : nullptr;
    if (hints == nullptr) {
        return;
    }
    long supplied = 0;
    // Setting the hints replaces the whole property, so the present ones are read first to keep
    // the others, such as position and gravity.
    XGetWMNormalHints(display, native, hints, &supplied);
    if (free) {
        hints->flags &= ~(PMinSize | PMaxSize);
    } else {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
    }
    XSetWMNormalHints(display, native, hints);
    XFree(hints);
    // No reply is awaited here, so without the flush the request could sit in Xlib's buffer.
    XFlush(display);
}

bool fullScreenIsManaged(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        // Video systems other than X11 count as managed, which leaves full screen to SDL.
        return true;
    }
    Display* display = info.info.x11.display;
    // Atoms that were never made cannot have been set by anyone.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (check == None || supported == None || fullScreen == None) {
        return false;
    }
    const Window root = DefaultRootWindow(display);
    // The error handler is shared by the whole process. This sync lets errors from earlier
    // requests reach the old handler before the swap; the one after the probe does the same for
    // the probe's own errors before the old handler returns.
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    // A window manager that has ended leaves its root property behind: the
    // window it names must still be there and name itself.
    const Window manager = windowIn(display, root, check);
    const bool running = manager != None && windowIn(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    // A running manager is not enough: it must also list full screen among its supported features,
    // or the answer is false.
    return running && listsAtom(display, root, supported, fullScreen);
}

} // namespace platform
