#include "platform/dialog/BoxFocus.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

std::atomic<std::uint32_t> home{0};
// Watches under way: only the last one to end gives the focus back.
std::atomic<int> watches{0};

// A box comes up some tens of milliseconds after it is asked for: it is
// looked for often. Once it has the focus, a person answers it long after,
// and a look whether the focus has fallen back can wait longer.
constexpr auto kSearchInterval = std::chrono::milliseconds(15);
constexpr auto kKeepInterval = std::chrono::milliseconds(100);

template <typename T> std::unique_ptr<T, decltype(&std::free)> own(T* reply) {
    return {reply, &std::free};
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto reply = own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

} // namespace

// The watcher's own X connection. xcb hands a failed request's error back
// to its caller; Xlib would give it to its one process-wide handler, which
// SDL's video sets up to end the program, and a box window may go away
// between any two requests.
class BoxFocusLink {
public:
    BoxFocusLink() : c(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c)) {
            return;
        }
        const xcb_setup_t* setup = xcb_get_setup(c);
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
        if (screens.rem > 0) {
            root = screens.data->root;
        }
        wmName = XCB_ATOM_WM_NAME;
        netWmName = atom(c, "_NET_WM_NAME");
    }
    ~BoxFocusLink() { xcb_disconnect(c); }
    BoxFocusLink(const BoxFocusLink&) = delete;
    BoxFocusLink& operator=(const BoxFocusLink&) = delete;

    bool ok() const { return root != XCB_NONE; }

    bool viewable(xcb_window_t window) {
        auto reply =
            own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Viewable windows titled `title`: the screen's top-level windows and
    // their children (a window manager puts a box inside a frame of its own).
    std::vector<xcb_window_t> titled(const std::string& title) {
        std::vector<xcb_window_t> found;
        std::vector<xcb_window_t> level = viewableOf(childrenOf({root}));
        for (int depth = 0; depth < 2 && !level.empty(); ++depth) {
            for (const xcb_window_t window : level) {
                if (named(window, title)) {
                    found.push_back(window);
                }
            }
            level = depth == 0 ? viewableOf(childrenOf(level)) : std::vector<xcb_window_t>{};
        }
        return found;
    }

    xcb_window_t focus() {
        auto reply = own(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return reply ? reply->focus : XCB_NONE;
    }

    // No window has the focus (it fell back after its window went away).
    bool focusIsFree() {
        const xcb_window_t f = focus();
        return f == XCB_NONE || f == XCB_INPUT_FOCUS_POINTER_ROOT || f == root;
    }

    bool setFocus(xcb_window_t window) {
        xcb_generic_error_t* error = xcb_request_check(
            c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME));
        std::free(error);
        return error == nullptr;
    }

private:
    std::vector<xcb_window_t> childrenOf(const std::vector<xcb_window_t>& parents) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        for (const xcb_window_t parent : parents) {
            cookies.push_back(xcb_query_tree(c, parent));
        }
        std::vector<xcb_window_t> children;
        for (const auto cookie : cookies) {
            auto reply = own(xcb_query_tree_reply(c, cookie, nullptr));
            if (reply) {
                const xcb_window_t* first = xcb_query_tree_children(reply.get());
                children.insert(children.end(), first,
                                first + xcb_query_tree_children_length(reply.get()));
            }
        }
        return children;
    }

    std::vector<xcb_window_t> viewableOf(const std::vector<xcb_window_t>& windows) {
        std::vector<xcb_get_window_attributes_cookie_t> cookies;
        for (const xcb_window_t window : windows) {
            cookies.push_back(xcb_get_window_attributes(c, window));
        }
        std::vector<xcb_window_t> shown;
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            auto reply = own(xcb_get_window_attributes_reply(c, cookies[i], nullptr));
            if (reply && reply->map_state == XCB_MAP_STATE_VIEWABLE) {
                shown.push_back(windows[i]);
            }
        }
        return shown;
    }

    // SDL writes the title as UTF-8 into _NET_WM_NAME, and into WM_NAME too.
    bool named(xcb_window_t window, const std::string& title) {
        for (const xcb_atom_t property : {netWmName, wmName}) {
            if (property == XCB_ATOM_NONE) {
                continue;
            }
            auto reply = own(xcb_get_property_reply(
                c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                nullptr));
            if (reply && reply->format == 8 &&
                static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) ==
                    title.size() &&
                std::memcmp(xcb_get_property_value(reply.get()), title.data(), title.size()) == 0) {
                return true;
            }
        }
        return false;
    }

    xcb_connection_t* c;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t wmName = XCB_ATOM_NONE;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
};

void setBoxFocusHome(std::uint32_t window) {
    home.store(window);
}

BoxFocus::BoxFocus(std::string title) : title_(std::move(title)) {
    if (std::getenv("DISPLAY") == nullptr) {
        return; // no X display: no box will show either
    }
    link_ = std::make_unique<BoxFocusLink>();
    if (!link_->ok()) {
        link_.reset();
        return;
    }
    // Boxes of this caption on the screen now are not this one (an earlier
    // one may still be going away): taken before the box is asked for.
    earlier_ = link_->titled(title_);
    ++watches;
    thread_ = std::thread([this] { watch(); });
}

BoxFocus::~BoxFocus() {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool BoxFocus::rest(bool found) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, found ? kKeepInterval : kSearchInterval,
                           [this] { return ending_; });
}

void BoxFocus::watch() {
    BoxFocusLink& x = *link_;
    xcb_window_t box = XCB_NONE;
    xcb_window_t focused = XCB_NONE; // the box last given the focus
    while (rest(box != XCB_NONE)) {
        if (box != XCB_NONE && x.viewable(box)) {
            if (x.focusIsFree()) {
                x.setFocus(box);
            }
            continue;
        }
        box = XCB_NONE;
        const std::vector<xcb_window_t> found = x.titled(title_);
        // An earlier box that has gone is forgotten, so that its window id,
        // once free again, is not held against a later box.
        std::erase_if(earlier_, [&found](xcb_window_t w) {
            return std::find(found.begin(), found.end(), w) == found.end();
        });
        for (const xcb_window_t window : found) {
            if (std::find(earlier_.begin(), earlier_.end(), window) == earlier_.end()) {
                box = window;
                break;
            }
        }
        if (box != XCB_NONE && x.setFocus(box)) {
            focused = box;
        }
    }
    const bool last = --watches == 0;
    const xcb_window_t window = home.load();
    if (focused == XCB_NONE || !last || window == XCB_NONE) {
        return;
    }
    if ((x.focus() == focused || x.focusIsFree()) && x.viewable(window)) {
        x.setFocus(window);
    }
}

} // namespace platform
