/*
 * Polls SDL for the keyboard and the first usable joystick, each read giving a full snapshot
 * instead of events. createSdlInputSystem starts SDL's joystick subsystem and the system it
 * returns opens the devices. Each device keeps the window handle, and its read clears the state,
 * lets SDL refresh its own, then answers false unless that window has the keyboard focus. Joystick
 * devices should be destroyed before the system, whose destructor quits the joystick subsystem.
 */
#include "platform/input/Input.h"

#include <SDL.h>

namespace platform {

namespace {

struct KeyMapping {
    int dik;
    SDL_Scancode scancode;
};

// Keys absent from this table never show as down, whatever SDL reports.
constexpr KeyMapping kKeys[] = {
    {dik::kEscape, SDL_SCANCODE_ESCAPE}, {dik::kReturn, SDL_SCANCODE_RETURN},
    {dik::kA, SDL_SCANCODE_A},           {dik::kS, SDL_SCANCODE_S},
    {dik::kZ, SDL_SCANCODE_Z},           {dik::kX, SDL_SCANCODE_X},
    {dik::kC, SDL_SCANCODE_C},           {dik::kV, SDL_SCANCODE_V},
    {dik::kSpace, SDL_SCANCODE_SPACE},   {dik::kNumPad8, SDL_SCANCODE_KP_8},
    {dik::kNumPad4, SDL_SCANCODE_KP_4},  {dik::kNumPad6, SDL_SCANCODE_KP_6},
    {dik::kNumPad2, SDL_SCANCODE_KP_2},  {dik::kRightControl, SDL_SCANCODE_RCTRL},
    {dik::kUp, SDL_SCANCODE_UP},         {dik::kLeft, SDL_SCANCODE_LEFT},
    {dik::kRight, SDL_SCANCODE_RIGHT},   {dik::kDown, SDL_SCANCODE_DOWN},
};

// A null window never counts as focused, even when SDL reports no focused window and returns null
// itself.
bool focused(WindowHandle window) {
    return window && SDL_GetKeyboardFocus() == static_cast<SDL_Window*>(window);
}

class SdlKeyboard final : public KeyboardDevice {
public:
    explicit SdlKeyboard(WindowHandle window) : window_(window) {}

    bool read(KeyState& state) override {
        // Cleared before the focus check, so a failed read leaves every key up instead of the
        // caller's previous state.
        state.fill(0);
        // The state array only changes as events are pumped. Key events are
        // not needed as events, so they are dropped here.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
        // Tested after the pump, because pumping is also what brings SDL's focus up to date.
        if (!focused(window_)) {
            return false;
        }
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        for (const KeyMapping& k : kKeys) {
            if (keys[k.scancode]) {
                state[k.dik] = 0x80;
            }
        }
        return true;
    }

private:
    WindowHandle window_;
};

class SdlJoystick final : public JoystickDevice {
public:
    // Takes over the open joystick; the destructor closes it.
    SdlJoystick(WindowHandle window, SDL_Joystick* joystick)
        : window_(window), joystick_(joystick) {}
    ~SdlJoystick() override { SDL_JoystickClose(joystick_); }

    bool read(JoystickState& state) override {
        state = {};
        SDL_JoystickUpdate();
        // A controller unplugged after opening fails each read here, with the state already reset
        // to zero.
        if (!focused(window_) || !SDL_JoystickGetAttached(joystick_)) {
            return false;
        }
        // Hats are not read: the original reads only the two main axes.
        state.x =
            SDL_JoystickNumAxes(joystick_) > 0 ? scaleAxis(SDL_JoystickGetAxis(joystick_, 0)) : 0;
        state.y =
            SDL_JoystickNumAxes(joystick_) > 1 ? scaleAxis(SDL_JoystickGetAxis(joystick_, 1)) : 0;
        const int buttons = SDL_JoystickNumButtons(joystick_);
        // Bounded by the device's own count as well as by 10; buttons it lacks stay false.
        for (int i = 0; i < 10 && i < buttons; ++i) {
            state.buttons[static_cast<std::size_t>(i)] = SDL_JoystickGetButton(joystick_, i) != 0;
        }
        return true;
    }

private:
    WindowHandle window_;
    SDL_Joystick* joystick_;
};

class SdlInputSystem final : public InputSystem {
public:
    ~SdlInputSystem() override { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }

    DeviceStatus openKeyboard(WindowHandle window, std::unique_ptr<KeyboardDevice>& out) override {
        // SDL's keyboard state and focus belong to the video subsystem, so that must be up first.
        // On refusal `out` is left as it was.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            return DeviceStatus::NotFound;
        }
        out = std::make_unique<SdlKeyboard>(window);
        return DeviceStatus::Opened;
    }

    DeviceStatus openFirstJoystick(WindowHandle window,
                                   std::unique_ptr<JoystickDevice>& out) override {
        const int count = SDL_NumJoysticks();
        if (count < 0) {
            return DeviceStatus::Failed;
        }
        for (int i = 0; i < count; ++i) {
            // A joystick that cannot be opened is passed over for the next one; if none opens, the
            // answer is NotFound, not Failed.
            if (SDL_Joystick* joystick = SDL_JoystickOpen(i)) {
                out = std::make_unique<SdlJoystick>(window, joystick);
                return DeviceStatus::Opened;
            }
        }
        return DeviceStatus::NotFound;
    }
};

} // namespace

int scaleAxis(int sdlValue) {
    // Integer division drops the fraction: 16384 gives 500, and -32768 gives exactly -1000. The
    // clamp holds arguments outside SDL's axis range.
    const int scaled = sdlValue * 1000 / 32767;
    return scaled < -1000 ? -1000 : (scaled > 1000 ? 1000 : scaled);
}

std::unique_ptr<InputSystem> createSdlInputSystem() {
    // Accelerometers are not controllers; a controller is read only while
    // the game has the focus.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        return nullptr;
    }
    return std::make_unique<SdlInputSystem>();
}

} // namespace platform
