#pragma once

#include "platform/dialog/MessageBox.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform {

// The keyboard as a 256-byte snapshot indexed by DirectInput key code; a key
// is down when its byte has the high bit (0x80) set.
using KeyState = std::array<std::uint8_t, 256>;

// DirectInput key codes of the keys the game reads.
namespace dik {
inline constexpr int kEscape = 0x01;
inline constexpr int kReturn = 0x1C;
inline constexpr int kA = 0x1E;
inline constexpr int kS = 0x1F;
inline constexpr int kZ = 0x2C;
inline constexpr int kX = 0x2D;
inline constexpr int kC = 0x2E;
inline constexpr int kV = 0x2F;
inline constexpr int kSpace = 0x39;
inline constexpr int kNumPad8 = 0x48;
inline constexpr int kNumPad4 = 0x4B;
inline constexpr int kNumPad6 = 0x4D;
inline constexpr int kNumPad2 = 0x50;
inline constexpr int kRightControl = 0x9D;
inline constexpr int kUp = 0xC8;
inline constexpr int kLeft = 0xCB;
inline constexpr int kRight = 0xCD;
inline constexpr int kDown = 0xD0;
} // namespace dik

// A game controller's state: axes in -1000..1000, the first ten buttons.
struct JoystickState {
    int x = 0;
    int y = 0;
    std::array<bool, 10> buttons{};
};

class KeyboardDevice {
public:
    virtual ~KeyboardDevice() = default;
    // The live state (all keys up while the window lacks the focus); false
    // when no state could be read, which the caller counts as no keys.
    [[nodiscard]] virtual bool read(KeyState& state) = 0;
};

class JoystickDevice {
public:
    virtual ~JoystickDevice() = default;
    // False while the window lacks the focus or the read fails.
    [[nodiscard]] virtual bool read(JoystickState& state) = 0;
};

enum class DeviceStatus { Opened, NotFound, Failed };

// The input system the program creates once: it opens the keyboard and the
// first controller that can be opened. Devices read nothing while `window`
// does not have the keyboard focus.
class InputSystem {
public:
    virtual ~InputSystem() = default;
    virtual DeviceStatus openKeyboard(WindowHandle window,
                                      std::unique_ptr<KeyboardDevice>& out) = 0;
    virtual DeviceStatus openFirstJoystick(WindowHandle window,
                                           std::unique_ptr<JoystickDevice>& out) = 0;
};

// The SDL input system; null when SDL's joystick support cannot start.
std::unique_ptr<InputSystem> createSdlInputSystem();

// SDL's axis range -32768..32767 scaled to -1000..1000 (v * 1000 / 32767,
// truncated toward zero, then clamped).
int scaleAxis(int sdlValue);

} // namespace platform
