/*
 * Builds the button mask from a table that pairs key codes with bits, so the repeat handling
 * inherited from InputRepeat works as it does for a controller. setup has to succeed before poll
 * can read any keys.
 */
#include "framework/input/InputKeyboard.h"

#include "foundation/util/LMessageBox.h"
#include "platform/input/Input.h"

namespace llib::dxt::event {

namespace {
namespace dik = platform::dik;
// Several keys may share a bit: Up and numeric pad 8 both give 0x1, and holding both is the same
// as holding one. The masks must stay single bits from 0x1 to 0x2000, since InputRepeat has
// records for those alone.
constexpr InputKeyboard::Key kKeys[] = {
    {dik::kUp, 0x1},       {dik::kNumPad8, 0x1},  {dik::kDown, 0x2},
    {dik::kNumPad2, 0x2},  {dik::kLeft, 0x4},     {dik::kNumPad4, 0x4},
    {dik::kRight, 0x8},    {dik::kNumPad6, 0x8},  {dik::kZ, 0x10},
    {dik::kX, 0x20},       {dik::kC, 0x40},       {dik::kV, 0x80},
    {dik::kA, 0x100},      {dik::kS, 0x200},      {dik::kRightControl, 0x400},
    {dik::kReturn, 0x800}, {dik::kSpace, 0x1000}, {dik::kEscape, 0x2000},
};
} // namespace

std::span<const InputKeyboard::Key> InputKeyboard::keys() {
    // The table has static storage, so the span stays valid for the whole run.
    return kKeys;
}

InputKeyboard::InputKeyboard() = default;
InputKeyboard::~InputKeyboard() = default;

bool InputKeyboard::setup(platform::InputSystem* directInput, platform::WindowHandle window) {
    if (!directInput) {
        return false;
    }
    switch (directInput->openKeyboard(window, device)) {
    case platform::DeviceStatus::Opened:
        return true;
    case platform::DeviceStatus::Failed:
        util::LMessageBox::error(u"InputKeyboard.setup()",
                                 u"キーボードデバイスを生成できませんでした。");
        break;
    case platform::DeviceStatus::NotFound:
        util::LMessageBox::error(u"InputKeyboard.setup()", u"キーボードが発見されませんでした。");
        break;
    }
    device.reset();
    return false;
}

std::int32_t InputKeyboard::poll() {
    if (!device) {
        return -1;
    }
    platform::KeyState state;
    if (!device->read(state)) {
        // An unreadable keyboard counts as no key held, so held buttons are released.
        return 0;
    }
    std::int32_t mask = 0;
    for (const Key& k : kKeys) {
        // DirectInput marks a pressed key with the high bit of its byte.
        if (state[static_cast<std::size_t>(k.code)] & 0x80) {
            mask |= k.mask;
        }
    }
    return mask;
}

} // namespace llib::dxt::event
